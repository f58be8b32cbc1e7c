#pragma once
// Files the program writes for itself: created private, replaced atomically, read within a size
// bound, and kept aside rather than overwritten when they turn out damaged.

#include <cstddef>
#include <string>
#include <string_view>

namespace pallow {

// Creates `folder` and any missing parents with mode 0700; folders that exist keep their modes.
bool CreatePrivateFolders(const std::string& folder, std::string& error);

// A write's temporary file unchanged this long is left from a write that was cut off.
constexpr long kStaleTemporaryAgeSeconds = 60;

// Replaces the file at `path` with `contents` so that a reader, or the next run after a crash,
// finds the old file or the new one whole, never a mix: the bytes go to a temporary file in the
// same folder (mode 0600), which is flushed to disk and then renamed over the old file. The
// folder is created (0700) when missing. On any failure the old file is left as it was and the
// temporary file is removed. Temporary files an earlier write of the same path left behind
// (killed while writing) are removed once they are kStaleTemporaryAgeSeconds old.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error);

enum class ReadFileResult { Read, Missing, TooLarge, Failed };

// Reads a regular file of at most `maxSize` bytes into `contents`. Missing means it does not
// exist (no error text); TooLarge and Failed set `error`. Anything but a regular file (a FIFO, a
// device, a folder) fails at once, without waiting on it.
ReadFileResult ReadFileBounded(const std::string& path, std::size_t maxSize, std::string& contents,
                               std::string& error);

// Renames a damaged file to "<path>.corrupt-YYYYMMDD-HHMMSS" (local time; "-2", "-3", ... added
// when that name is taken), never replacing another file. Returns the new path, or an empty
// text with `error` set.
std::string KeepFileAside(const std::string& path, std::string& error);

}  // namespace pallow
