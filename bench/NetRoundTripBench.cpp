// The round trip of a small message on loopback, over TLS as every connection is: between two
// joiners through the host, between a joiner and the host's program, to everybody with and without
// a player that has stopped reading, and, for scale, a plain TCP echo of the same size.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/NetSprocket.h"

namespace {

using namespace pallow;
using namespace std::chrono_literals;

// Times a ping and its pong over loopback by three routes. Table starts a host and two joiners
// inside this process and waits for the join notices; a background thread then answers pings on
// one machine while the benchmark's thread drives another through RoundTrip. BM_PlainTcpEcho
// bounces the same number of bytes between two raw sockets, which gives a baseline for the
// NetSprocket figures.
constexpr std::size_t kBodySize = 6;  // a PlayCard body
constexpr std::int32_t kPing = 1000;
constexpr std::int32_t kPong = 1001;

// The body stays zero because the echo thread and RoundTrip look only at the header. messageLen
// counts header and body together.
std::vector<std::uint8_t> Message(std::int32_t what, NSpPlayerID to) {
    std::vector<std::uint8_t> bytes(kNSpMessageHeaderSize + kBodySize, 0);
    NSpMessageHeader header;
    NSpClearMessageHeader(&header);
    header.what = what;
    header.to = to;
    header.messageLen = static_cast<std::uint32_t>(bytes.size());
    StoreMessageHeader(header, bytes);
    return bytes;
}

struct Machine {
    explicit Machine(std::uint32_t queueElements = 0) {
        ns.NSpInitialize(0, 0, queueElements, 0x4D4F5257, 0);
    }
    NetSprocket ns;
    NSpGameReference game = nullptr;
};

// A host and two joiners (and, when asked, a third whose program never takes a message);
// `echo` answers every ping it gets with a pong to its sender.
struct Table {
    explicit Table(bool stalledReader = false) {
        NSpProtocolListReference list = nullptr;
        NSpProtocolList_New(NSpProtocol_CreateIP(0, 0, 0), &list);
        host.ns.NSpGame_Host(&host.game, list, 4, MakeStr31("Bench"), MakeStr31(""),
                             MakeStr31("Host"), 0, kNSpClientServer, 0);
        NSpProtocolList_Dispose(list);
        const std::string port = std::to_string(host.ns.HostPort(host.game));
        std::vector<Machine*> joiners{&a, &b};
        if (stalledReader) joiners.push_back(&stalled);
        for (Machine* m : joiners) {
            NSpAddressReference address = NSpCreateIPAddressReference("127.0.0.1", port.c_str());
            m->ns.NSpGame_Join(&m->game, address, MakeStr31("Bench"), MakeStr31(""), 0, {}, 0);
            NSpReleaseAddressReference(address);
            WaitForJoined(*m);  // its own arrival
        }
        WaitForJoined(a);  // b's arrival
        if (stalledReader) {
            WaitForJoined(a);
            WaitForJoined(b);
        }
    }

    // Other messages met on the way are dropped. Five seconds without a message end the wait
    // silently.
    static void WaitForJoined(Machine& m) {
        while (auto message = m.ns.WaitMessage(m.game, 5s)) {
            if (message->What() == kNSpPlayerJoined) return;
        }
    }
    // The thread has to end before the members are destroyed: it still uses one of the machines,
    // and destroying a joinable std::thread terminates the program.
    ~Table() { Stop(); }

    void Echo(Machine& echo) {
        threads.emplace_back([this, &echo] {
            while (running) {
                NSpMessagePtr message = echo.ns.WaitMessage(echo.game, 50ms);
                if (message && message->What() == kPing) {
                    echo.ns.NSpMessage_Send(echo.game, Message(kPong, message->From()),
                                            kNSpSendFlag_Registered);
                }
            }
        });
    }
    // Takes and forgets what reaches the machine.
    void Drain(Machine& m) {
        threads.emplace_back([this, &m] {
            while (running) m.ns.WaitMessage(m.game, 50ms);
        });
    }
    void Stop() {
        running = false;
        for (std::thread& t : threads) t.join();
        threads.clear();
    }

    Machine host, a, b;
    Machine stalled{16};
    std::atomic<bool> running{true};
    std::vector<std::thread> threads;
};

void RoundTrip(benchmark::State& state, Machine& sender, NSpPlayerID to) {
    const std::vector<std::uint8_t> ping = Message(kPing, to);
    for (auto _ : state) {
        sender.ns.NSpMessage_Send(sender.game, ping, kNSpSendFlag_Registered);
        NSpMessagePtr pong = sender.ns.WaitMessage(sender.game, 5s);
        while (pong && pong->What() != kPong) pong = sender.ns.WaitMessage(sender.game, 5s);
        if (!pong) {
            state.SkipWithError("no answer");
            break;
        }
    }
}

void BM_JoinerToJoinerThroughTheHost(benchmark::State& state) {
    Table table;
    table.Echo(table.b);
    RoundTrip(state, table.a, table.b.ns.NSpPlayer_GetMyID(table.b.game));
}
// Wall-clock time is measured because much of the round trip is spent on other threads, which this
// thread's CPU time would not show.
BENCHMARK(BM_JoinerToJoinerThroughTheHost)->UseRealTime();

void BM_JoinerToTheHostsProgram(benchmark::State& state) {
    Table table;
    table.Echo(table.host);
    RoundTrip(state, table.a, kNSpHostID);
}
BENCHMARK(BM_JoinerToTheHostsProgram)->UseRealTime();

// A ping to everybody, answered by one joiner; the host's program takes its copies.
void ToAll(benchmark::State& state, bool stalledReader) {
    Table table(stalledReader);
    table.Echo(table.b);
    table.Drain(table.host);
    RoundTrip(state, table.a, kNSpAllPlayers);
    const NetSprocket::Counters counters = table.host.ns.GetCounters();
    state.counters["dropped"] = static_cast<double>(counters.slowReadersDropped);
}

void BM_JoinerToAllThroughTheHost(benchmark::State& state) { ToAll(state, false); }
BENCHMARK(BM_JoinerToAllThroughTheHost)->UseRealTime();

// The same with a third joiner whose program takes nothing: it must hold back no one.
void BM_JoinerToAllWithAStalledReader(benchmark::State& state) { ToAll(state, true); }
BENCHMARK(BM_JoinerToAllWithAStalledReader)->UseRealTime();

// A blocking echo server on one thread, a blocking client on the benchmark's.
void BM_PlainTcpEcho(benchmark::State& state) {
    // The address keeps port 0, so the system picks a free one. getsockname writes that choice
    // back into address, which the client then connects to.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 1);
    socklen_t size = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    // Switches TCP_NODELAY on at both ends; otherwise small sends could be held back and the delay
    // would be measured too.
    const int one = 1;
    std::thread server([listener, one] {
        const int peer = ::accept(listener, nullptr, nullptr);
        ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::uint8_t buffer[kNSpMessageHeaderSize + kBodySize];
        for (;;) {
            std::size_t got = 0;
            // TCP is a byte stream, so one recv may return part of a message; the loop collects a
            // whole one before echoing it.
            while (got < sizeof buffer) {
                const ssize_t n = ::recv(peer, buffer + got, sizeof buffer - got, 0);
                // A result of 0 means the client has closed its end, which is how this thread
                // normally finishes.
                if (n <= 0) {
                    ::close(peer);
                    return;
                }
                got += static_cast<std::size_t>(n);
            }
            ::send(peer, buffer, sizeof buffer, MSG_NOSIGNAL);
        }
    });
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const std::vector<std::uint8_t> ping = Message(kPing, 0);
    std::uint8_t buffer[kNSpMessageHeaderSize + kBodySize];
    for (auto _ : state) {
        ::send(client, ping.data(), ping.size(), MSG_NOSIGNAL);
        std::size_t got = 0;
        while (got < sizeof buffer) {
            const ssize_t n = ::recv(client, buffer + got, sizeof buffer - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(client);
    // The client socket has to be closed before this join, or the server would stay blocked in
    // recv.
    server.join();
    ::close(listener);
}
BENCHMARK(BM_PlainTcpEcho)->UseRealTime();

}  // namespace
