/*
 * Runs pallow-peer as a child process, gathers what it prints and reads its JSON. The constructor
 * spawns the child with both output streams on pipes; Pump moves their content into memory and
 * notices the exit. The waiting calls go through Pump, while HasLine and LastErrorLine look only
 * at what was gathered so far. The Json part at the end turns text into a tree that tests can
 * index without checking each step.
 */
#include "PeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace pallow::netgame {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

PeerProcess::PeerProcess(const std::string& folder, const std::vector<std::string>& arguments)
    : folder_(folder) {
    std::filesystem::create_directories(folder);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the write ends as its stdout and stderr and drops the read ends, which stay
    // with this process.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    const std::string program = std::string(PALLOW_PROGRAM_DIR) + "/pallow-peer";
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The pointers are taken once args is complete, because a later push_back could move the
    // strings. posix_spawn needs the closing null in argv and envp.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // Inherited XDG_ entries are left out, so the two set below are the only ones and each
        // peer keeps its settings and cache in its own folder.
        if (entry.rfind("XDG_", 0) != 0) env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + folder + "/config");
    env.push_back("XDG_CACHE_HOME=" + folder + "/cache");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + program);
    posix_spawn_file_actions_destroy(&actions);
    // With these copies of the write ends open, the pipes would never reach end of file, even
    // after the child's exit.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    errFd_ = err[0];
}

// A child still running is killed and reaped, so none outlives its test. The gathered output then
// goes to the peer's folder, where it can be read after a failure.
PeerProcess::~PeerProcess() {
    if (!exited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
    if (out_ >= 0) close(out_);
    if (errFd_ >= 0) close(errFd_);
    std::ofstream out(folder_ + "/stdout.txt");
    for (const std::string& line : lines_) out << line << '\n';
    std::ofstream(folder_ + "/stderr.txt") << err_;
}

// Does one poll and at most one read per pipe. True means bytes arrived; a pipe at end of file is
// reported ready but reads 0 bytes, so loops that drain until false come to an end.
bool PeerProcess::ReadAvailable(int timeoutMs) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) return false;
    bool any = false;
    char buffer[4096];
    if (fds[0].revents != 0) {
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n > 0) {
            any = true;
            partial_.append(buffer, static_cast<std::size_t>(n));
            // A read may stop in the middle of a line. With "ab\ncd" the line "ab" is stored and
            // "cd" waits in partial_ for the next read.
            for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
                lines_.push_back(partial_.substr(0, end));
                partial_.erase(0, end + 1);
            }
        }
    }
    if (fds[1].revents != 0) {
        const ssize_t n = read(errFd_, buffer, sizeof buffer);
        if (n > 0) {
            any = true;
            err_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    return any;
}

void PeerProcess::Pump(std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    do {
        while (ReadAvailable(0)) {
        }
        if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) {
            exited_ = true;
            // The child may have written between the last drain and its exit, so the pipes are
            // emptied once more.
            while (ReadAvailable(0)) {
            }
        }
        if (exited_) return;
        ReadAvailable(5);
    } while (Clock::now() < until);
}

std::optional<std::string> PeerProcess::WaitForLine(const std::string& start,
                                                    std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    // Each call starts from the first line, so a line printed earlier is found too; within a call
    // no line is checked twice.
    std::size_t seen = 0;
    for (;;) {
        for (; seen < lines_.size(); ++seen)
            if (lines_[seen].rfind(start, 0) == 0) return lines_[seen];
        // This comes after the scan, so lines from the final drain of an exited child are still
        // matched.
        if (exited_ || Clock::now() > until) return std::nullopt;
        Pump(std::chrono::milliseconds(20));
    }
}

int PeerProcess::WaitForPort() {
    const auto line = WaitForLine("listening 127.0.0.1:");
    if (!line) return 0;
    return std::stoi(line->substr(line->rfind(':') + 1));
}

int PeerProcess::Wait(std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (!exited_ && Clock::now() < until) Pump(std::chrono::milliseconds(20));
    if (!exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        // The child is reaped here, so the destructor must not signal or wait for this pid again.
        exited_ = true;
        return -1;
    }
    // A child ended by a signal has no exit code and gives -1, as a timeout does.
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

// Only asks the child to end; a later Wait or Pump collects its status.
void PeerProcess::Stop() {
    if (!exited_) kill(pid_, SIGTERM);
}

bool PeerProcess::HasLine(const std::string& line) const {
    for (const std::string& l : lines_)
        if (l == line) return true;
    return false;
}

std::string PeerProcess::LastErrorLine() const {
    // Works on a copy without trailing newlines: "a\nb\n\n" gives "b", and text of a single line
    // comes back whole.
    std::string text = err_;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t at = text.rfind('\n');
    return at == std::string::npos ? text : text.substr(at + 1);
}

// --- Json ----------------------------------------------------------------------------------------

namespace {

// Recursive descent over the text: i is the next unread character, and Value and String each leave
// it just behind what they consumed.
struct JsonReader {
    const std::string& s;
    std::size_t i = 0;
    void Space() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t' || s[i] == '\r')) ++i;
    }
    Json Value() {
        Space();
        Json v;
        if (i >= s.size()) throw std::runtime_error("json: end");
        if (s[i] == '{') {
            v.kind = Json::kObject;
            ++i;
            Space();
            if (s[i] == '}') return ++i, v;
            for (;;) {
                Space();
                const std::string key = String();
                Space();
                if (s[i++] != ':') throw std::runtime_error("json: ':'");
                v.fields[key] = Value();
                Space();
                if (s[i] == ',') {
                    ++i;
                    continue;
                }
                if (s[i++] != '}') throw std::runtime_error("json: '}'");
                return v;
            }
        }
        if (s[i] == '[') {
            v.kind = Json::kArray;
            ++i;
            Space();
            if (s[i] == ']') return ++i, v;
            for (;;) {
                v.items.push_back(Value());
                Space();
                if (s[i] == ',') {
                    ++i;
                    continue;
                }
                if (s[i++] != ']') throw std::runtime_error("json: ']'");
                return v;
            }
        }
        if (s[i] == '"') {
            v.kind = Json::kString;
            v.text = String();
            return v;
        }
        // No kind is set here: a null is the Json as it was constructed.
        if (s.compare(i, 4, "null") == 0) {
            i += 4;
            return v;
        }
        v.kind = Json::kNumber;
        std::size_t used = 0;
        // Whatever matched nothing above is read as an integer; stoll reports how many characters
        // it used, and throws on words such as true.
        v.number = std::stoll(s.substr(i), &used);
        i += used;
        return v;
    }
    std::string String() {
        if (s[i++] != '"') throw std::runtime_error("json: '\"'");
        std::string out;
        while (i < s.size() && s[i] != '"') {
            if (s[i] == '\\') {
                ++i;
                if (s[i] == 'u') {
                    out += static_cast<char>(std::stoi(s.substr(i + 1, 4), nullptr, 16));
                    i += 5;
                    continue;
                }
            }
            out += s[i++];
        }
        ++i;
        return out;
    }
};

}  // namespace

Json Json::Parse(const std::string& text) {
    JsonReader reader{text};
    return reader.Value();
}

const Json& Json::operator[](const std::string& key) const {
    // A missing key yields a shared empty value instead of an exception, so chained lookups such
    // as summary["dropped"]["300"] work when the outer key is absent.
    static const Json none;
    const auto it = fields.find(key);
    return it == fields.end() ? none : it->second;
}

const Json& Json::operator[](std::size_t index) const {
    static const Json none;
    return index < items.size() ? items[index] : none;
}

// Writes without spaces, so equal trees can be compared as text and an empty object is "{}".
// Strings are put out as held, with no escapes added.
std::string Json::Dump() const {
    switch (kind) {
        case kNull:
            return "null";
        case kNumber:
            return std::to_string(number);
        case kString:
            return "\"" + text + "\"";
        case kArray: {
            std::string out = "[";
            for (std::size_t k = 0; k < items.size(); ++k) out += (k ? "," : "") + items[k].Dump();
            return out + "]";
        }
        case kObject: {
            std::string out = "{";
            bool first = true;
            for (const auto& [key, value] : fields) {
                out += (first ? "\"" : ",\"") + key + "\":" + value.Dump();
                first = false;
            }
            return out + "}";
        }
    }
    return {};
}

}  // namespace pallow::netgame
