// How long programs take from exec to their main window being mapped on the X display, measured
// in interleaved rounds (each round runs every program once, the order turning from round to
// round), and how many bytes of the plug-in files beside each program its start-up reads.
//
//   StartupBench [--rounds N] [--cpus 2,3] [--settle-ms M] NAME=PROGRAM [NAME=PROGRAM ...]
//
// Each later program's time is given as a ratio to each earlier one's, one ratio per round, with
// the median and the spread of those ratios. Every program starts with the same saved
// configuration in a fresh XDG folder (saved by one clean run of the second program) and SDL's
// dummy sound driver, pinned to the given CPUs. It needs an X
// display (run it under xvfb-run) on which nothing else maps windows meanwhile.
//
// Plug-in bytes: before one more run of each program, the page cache is emptied of the
// "*.dll" files of its folder (posix_fadvise DONTNEED); once its window is mapped and
// --settle-ms have passed, the pages of those files in the page cache (mincore) are what its
// start-up read, whether by read() or through a mapping.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Program {
    std::string name;
    std::string path;
    std::vector<double> millis;
};

struct Options {
    int rounds = 15;
    std::vector<int> cpus;
    int settleMs = 1000;
    std::vector<Program> programs;
};

[[noreturn]] void Fail(const std::string& text) {
    std::fprintf(stderr, "StartupBench: %s\n", text.c_str());
    std::exit(1);
}

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

class Display {
  public:
    Display() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) Fail("can't open the X display");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        pidAtom_ = Atom("_NET_WM_PID");
        protocolsAtom_ = Atom("WM_PROTOCOLS");
        deleteAtom_ = Atom("WM_DELETE_WINDOW");
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }

    // Waits for a top-level window of process `pid` to be mapped; its id, or nothing after
    // the time-out.
    std::optional<xcb_window_t> WaitForMap(pid_t pid, int timeoutMs) {
        const double until = NowMs() + timeoutMs;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                std::optional<xcb_window_t> mapped;
                if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    if (!map->override_redirect && WindowPid(map->window) == pid)
                        mapped = map->window;
                }
                std::free(event);
                if (mapped) return mapped;
            }
            if (xcb_connection_has_error(connection_)) Fail("the X connection broke");
            const int left = static_cast<int>(until - NowMs());
            if (left <= 0) return std::nullopt;
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&fd, 1, left);
        }
    }

    // Asks the window to close, as a window manager's close button does.
    void Close(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocolsAtom_;
        message.data.data32[0] = deleteAtom_;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

  private:
    xcb_atom_t Atom(const char* name) {
        const auto cookie = xcb_intern_atom(connection_, 0, std::strlen(name), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
        if (reply == nullptr) Fail(std::string("no atom ") + name);
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        return atom;
    }

    pid_t WindowPid(xcb_window_t window) {
        const auto cookie =
            xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
        pid_t pid = -1;
        if (reply != nullptr && xcb_get_property_value_length(reply) == 4)
            pid = static_cast<pid_t>(*static_cast<std::uint32_t*>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
    xcb_atom_t protocolsAtom_ = 0;
    xcb_atom_t deleteAtom_ = 0;
};

// The environment of every run: the caller's, with the benchmark's XDG folders and sound driver.
std::vector<std::string> gEnvironment;

void MakeEnvironment(const std::string& base) {
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_CACHE_HOME=", 0) == 0 ||
            entry.rfind("XDG_RUNTIME_DIR=", 0) == 0 || entry.rfind("SDL_AUDIODRIVER=", 0) == 0)
            continue;
        gEnvironment.push_back(entry);
    }
    gEnvironment.push_back("XDG_CONFIG_HOME=" + base + "/config");
    gEnvironment.push_back("XDG_CACHE_HOME=" + base + "/cache");
    gEnvironment.push_back("XDG_RUNTIME_DIR=" + base + "/runtime");
    gEnvironment.push_back("SDL_AUDIODRIVER=dummy");
}

pid_t Start(const std::string& path, const std::vector<int>& cpus) {
    std::vector<char*> env;
    for (std::string& entry : gEnvironment) env.push_back(entry.data());
    env.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) Fail("fork failed");
    if (pid == 0) {
        if (!cpus.empty()) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int cpu : cpus) CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        // The program's folder is its working folder, as when it is started from there.
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        execve(path.c_str(), argv, env.data());
        _exit(127);
    }
    return pid;
}

void Kill(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// One start to the mapped window: milliseconds, or nothing when it never came.
std::optional<double> TimeOneStart(Display& display, const Program& program,
                                   const std::vector<int>& cpus) {
    const double start = NowMs();
    const pid_t pid = Start(program.path, cpus);
    const auto window = display.WaitForMap(pid, 20000);
    const double end = NowMs();
    Kill(pid);
    if (!window) return std::nullopt;
    return end - start;
}

// One clean run of the program: it starts with an empty configuration, is closed as a window
// manager closes a window, and saves its configuration on the way out.
void PrepareConfiguration(Display& display, const std::string& base, const Program& program) {
    // The first start's questions are answered in the file beforehand: welcome shown, no full
    // screen, and the opening movie seen (it is not played again). Everything else the program
    // writes itself when it closes.
    const std::string folder = base + "/config/zorrins-pallow";
    if (std::system(("mkdir -p '" + folder + "' '" + base + "/cache' && mkdir -m 700 '" + base +
                     "/runtime'")
                        .c_str()) != 0)
        Fail("can't make " + folder);
    std::ofstream(folder + "/registry")
        << "Zorrin's Pallow registry file, version 1\n\n"
           "[Software\\Quenbrook\\Pallow\\1.0]\n\"150\"=dword:00000000\n\n"
           "[Software\\Quenbrook\\Mumkins\\1.0]\n\"123\"=dword:00000000\n"
           "\"21000\"=dword:00000000\n";
    const pid_t pid = Start(program.path, {});
    const auto window = display.WaitForMap(pid, 20000);
    if (!window) {
        Kill(pid);
        Fail(program.name + ": no window was mapped");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    display.Close(*window);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid, &status, WNOHANG) == 0) Kill(pid);
    std::printf("configuration saved by %s in %s/config\n", program.name.c_str(), base.c_str());
}

std::vector<std::string> PlugInFiles(const std::string& programPath) {
    const std::string folder = programPath.substr(0, programPath.rfind('/') + 1);
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.empty() ? "." : folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() < 5) continue;
            std::string tail = name.substr(name.size() - 4);
            std::transform(tail.begin(), tail.end(), tail.begin(), ::tolower);
            if (tail == ".dll") files.push_back(folder + name);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

void Evict(const std::string& file) {
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) return;
    // Pages not yet written back (a file just built) would stay.
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

// Bytes of the file in the page cache.
std::size_t Resident(const std::string& file, std::size_t* size) {
    const int fd = open(file.c_str(), O_RDONLY);
    *size = 0;
    if (fd < 0) return 0;
    struct stat st {};
    fstat(fd, &st);
    *size = static_cast<std::size_t>(st.st_size);
    std::size_t resident = 0;
    if (*size > 0) {
        void* map = mmap(nullptr, *size, PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            const long page = sysconf(_SC_PAGESIZE);
            std::vector<unsigned char> pages((*size + page - 1) / page);
            if (mincore(map, *size, pages.data()) == 0) {
                for (std::size_t i = 0; i < pages.size(); ++i)
                    if (pages[i] & 1) resident += std::min<std::size_t>(page, *size - i * page);
            }
            munmap(map, *size);
        }
    }
    close(fd);
    return resident;
}

void MeasurePlugInBytes(Display& display, const Program& program, const Options& options) {
    const std::vector<std::string> files = PlugInFiles(program.path);
    if (files.empty()) return;
    for (const std::string& file : files) Evict(file);
    std::size_t before = 0, size = 0;
    for (const std::string& file : files) before += Resident(file, &size);
    const pid_t pid = Start(program.path, options.cpus);
    const auto window = display.WaitForMap(pid, 20000);
    std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMs));
    std::size_t total = 0, allSizes = 0;
    std::printf("%s: plug-in bytes read at start-up (page cache after eviction; %zu before):\n",
                program.name.c_str(), before);
    for (const std::string& file : files) {
        const std::size_t resident = Resident(file, &size);
        total += resident;
        allSizes += size;
        std::printf("  %-28s %9zu of %9zu\n", file.substr(file.rfind('/') + 1).c_str(), resident,
                    size);
    }
    Kill(pid);
    std::printf("  %-28s %9zu of %9zu%s\n", "total", total, allSizes,
                window ? "" : "  (no window was mapped)");
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * (values.size() - 1);
    const auto low = static_cast<std::size_t>(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - low);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            options.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--settle-ms" && i + 1 < argc) {
            options.settleMs = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--cpus" && i + 1 < argc) {
            const std::string list = argv[++i];
            for (std::size_t at = 0; at < list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                options.cpus.push_back(std::atoi(list.substr(at, comma - at).c_str()));
                at = comma + 1;
            }
        } else if (const std::size_t eq = arg.find('='); eq != std::string::npos && eq > 0) {
            char* real = realpath(arg.substr(eq + 1).c_str(), nullptr);
            if (real == nullptr) Fail("no program " + arg.substr(eq + 1));
            options.programs.push_back({arg.substr(0, eq), real, {}});
            std::free(real);
        } else {
            Fail("usage: StartupBench [--rounds N] [--cpus a,b] [--settle-ms M] NAME=PROGRAM ...");
        }
    }
    if (options.programs.empty()) Fail("no program to start");
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
    Display display;
    char base[] = "/tmp/startupbench.XXXXXX";
    if (mkdtemp(base) == nullptr) Fail("can't make a temporary folder");
    MakeEnvironment(base);
    // The reference is no game: the first game program saves the configuration.
    if (options.programs.size() > 1) PrepareConfiguration(display, base, options.programs[1]);

    std::vector<Program>& programs = options.programs;
    // One start of each first, untimed: the files and libraries are in the page cache.
    for (const Program& program : programs) TimeOneStart(display, program, options.cpus);
    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            Program& program = programs[(k + static_cast<std::size_t>(round)) % programs.size()];
            const auto ms = TimeOneStart(display, program, options.cpus);
            if (!ms) Fail(program.name + ": no window was mapped");
            program.millis.push_back(*ms);
        }
    }

    std::printf("exec to main window mapped, %d interleaved rounds:\n", options.rounds);
    for (const Program& program : programs) {
        std::printf("  %-10s median %7.1f ms  (quartiles %.1f .. %.1f, min %.1f, max %.1f)\n",
                    program.name.c_str(), Median(program.millis), Quantile(program.millis, 0.25),
                    Quantile(program.millis, 0.75),
                    *std::min_element(program.millis.begin(), program.millis.end()),
                    *std::max_element(program.millis.begin(), program.millis.end()));
    }
    for (std::size_t j = 0; j < programs.size(); ++j) {
        for (std::size_t k = j + 1; k < programs.size(); ++k) {
            std::vector<double> ratios;
            for (std::size_t round = 0; round < programs[k].millis.size(); ++round)
                ratios.push_back(programs[k].millis[round] / programs[j].millis[round]);
            std::printf("  %s / %s: median %.2fx  (quartiles %.2f .. %.2f, min %.2f, max %.2f)\n",
                        programs[k].name.c_str(), programs[j].name.c_str(), Median(ratios),
                        Quantile(ratios, 0.25), Quantile(ratios, 0.75),
                        *std::min_element(ratios.begin(), ratios.end()),
                        *std::max_element(ratios.begin(), ratios.end()));
        }
    }
    for (std::size_t k = 1; k < programs.size(); ++k)
        MeasurePlugInBytes(display, programs[k], options);
    std::system(("rm -rf '" + std::string(base) + "'").c_str());
    return 0;
}
