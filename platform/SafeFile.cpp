#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace pallow {

namespace {

constexpr std::string_view kTemporaryInfix = ".tmp-";

std::string Describe(const std::string& what, const std::string& path, int errorNumber) {
    return what + " " + path + ": " + std::strerror(errorNumber);
}

// Works on the text alone: "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".". The result
// is never empty, so it can be opened as a folder later.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// One write may take fewer bytes than asked, so the loop drops what was taken and goes on with the
// rest. A call interrupted by a signal is repeated. On false, errno still holds the cause for the
// caller; empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A temporary file of ours is the file's name, ".tmp-" and the six characters mkstemp chose.
bool IsTemporaryOf(const std::string& name, const std::string& base) {
    return name.size() == base.size() + kTemporaryInfix.size() + 6 && name.starts_with(base) &&
           std::string_view(name).substr(base.size(), kTemporaryInfix.size()) == kTemporaryInfix;
}

// Temporary files of earlier writes of `path` that were cut off (the program was killed while
// it wrote): unchanged for a while, so no write still running owns them.
void RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryOf(name, base)) continue;
        const std::string file = folder + "/" + name;
        struct stat info;
        if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        if (now - info.st_mtime >= kStaleTemporaryAgeSeconds) ::unlink(file.c_str());
    }
    ::closedir(dir);
}

}  // namespace

bool CreatePrivateFolders(const std::string& folder, std::string& error) {
    if (folder.empty() || IsFolder(folder)) return true;
    // Each prefix that ends before a slash, then the whole path.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        // For "/a/b" the search starts after the root slash and gives "/a", then "/a/b" once `end`
        // is npos. A prefix that still ends in a slash, as from "a//b", names the root or a folder
        // already handled, so it is skipped.
        const std::string prefix = folder.substr(0, end);
        if (!prefix.empty() && prefix.back() != '/' && ::mkdir(prefix.c_str(), 0700) != 0) {
            const int cause = errno;
            // mkdir is tried without looking first, so a folder that exists, or that another
            // process makes meanwhile, is simply accepted. When the name is taken by something
            // other than a folder, the error reads "not a directory" instead of "exists".
            if (cause != EEXIST || !IsFolder(prefix)) {
                error =
                    Describe("cannot create the folder", prefix, cause == EEXIST ? ENOTDIR : cause);
                return false;
            }
        }
        if (end == std::string::npos) return true;
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error) {
    const std::string folder = FolderOf(path);
    if (!CreatePrivateFolders(folder, error)) return false;

    RemoveStaleTemporaries(path);
    std::string temporary = path + std::string(kTemporaryInfix) + "XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = Describe("cannot create a temporary file beside", path, errno);
        return false;
    }
    temporary = name.data();
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);

    const auto fail = [&](const char* what, int cause) {
        error = Describe(what, temporary, cause);
        ::unlink(temporary.c_str());
        return false;
    };
    if (::fchmod(fd, 0600) != 0 || !WriteAll(fd, contents) || ::fsync(fd) != 0) {
        const int cause = errno;
        ::close(fd);
        return fail("cannot write", cause);
    }
    if (::close(fd) != 0) return fail("cannot write", errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int cause = errno;
        ::unlink(temporary.c_str());
        error = Describe("cannot replace", path, cause);
        return false;
    }
    // Make the rename itself durable. The new file is already in place, so a folder that cannot
    // be flushed (some file systems refuse) is no failure of the write.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

ReadFileResult ReadFileBounded(const std::string& path, std::size_t maxSize, std::string& contents,
                               std::string& error) {
    contents.clear();
    // Not blocking: a FIFO or device would wait for a writer in open(); anything but a regular
    // file is refused below, before a byte is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return ReadFileResult::Missing;
        error = Describe("cannot open", path, errno);
        return ReadFileResult::Failed;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        const int cause = errno;
        ::close(fd);
        error = Describe("cannot read", path, cause);
        return ReadFileResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "cannot read " + path + ": not a regular file";
        return ReadFileResult::Failed;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const auto tooLarge = [&] {
        ::close(fd);
        contents.clear();
        error = path + " is larger than " + std::to_string(maxSize) + " bytes";
        return ReadFileResult::TooLarge;
    };
    if (static_cast<unsigned long long>(info.st_size) > maxSize) return tooLarge();
    // The size is only a hint: read to the end, but never past the bound.
    contents.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    while (true) {
        if (got == contents.size()) {
            if (got > maxSize) return tooLarge();
            contents.resize(std::min(maxSize + 1, got * 2 + 4096));
        }
        const ssize_t n = ::read(fd, contents.data() + got, contents.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int cause = errno;
            ::close(fd);
            contents.clear();
            error = Describe("cannot read", path, cause);
            return ReadFileResult::Failed;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxSize) {
        contents.clear();
        error = path + " is larger than " + std::to_string(maxSize) + " bytes";
        return ReadFileResult::TooLarge;
    }
    contents.resize(got);
    return ReadFileResult::Read;
}

// Tries up to 100 names, the plain time stamp first and then "-2" to "-100", and moves on whenever
// a name is taken.
std::string KeepFileAside(const std::string& path, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unknown-time";
    if (::localtime_r(&now, &local) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    }
    const std::string base = path + ".corrupt-" + stamp;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // A hard link never replaces an existing name; the rename below is for file systems
        // without hard links, after checking the name is free.
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            ::unlink(path.c_str());
            return candidate;
        }
        if (errno == EEXIST) continue;
        // The file to keep is gone, so other names would not help.
        if (errno == ENOENT) {
            error = Describe("cannot keep aside", path, errno);
            return {};
        }
        struct stat info;
        // lstat also sees a dangling symbolic link, which counts as a taken name too.
        if (::lstat(candidate.c_str(), &info) == 0) continue;
        if (::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
        error = Describe("cannot keep aside", path, errno);
        return {};
    }
    error = "cannot keep aside " + path + ": too many kept copies";
    return {};
}

}  // namespace pallow
