/*
 * Replaces a file by filling a temporary one in the same folder and renaming it over the target.
 * The order carries the guarantee: write, flush, close, rename, then flush the folder. A process
 * killed before the rename leaves its temporary file behind, and the cleanup function finds such
 * files by the name pattern both functions share.
 */
#include "engine/resources/AtomicWrite.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace eng {

namespace {

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // write may accept fewer bytes than asked. If it takes 4 of 10, the pointer moves on by 4 and
    // the loop asks for the other 6.
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            // Interrupted by a signal before anything was written, so the same range is tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The rename itself is only durable once the folder's entry list reaches the disk.
void syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current directory.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

constexpr const char* kTemporarySuffix = ".tmp-";
constexpr std::size_t kUniqueChars = 6; // mkostemp's XXXXXX

// For save.dat this gives .save.dat.tmp- and the writer adds six characters. Changing the pattern
// would hide older leftovers from the cleanup.
std::string temporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + kTemporarySuffix;
}

} // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
    const std::filesystem::path target(path);
    // Placed beside the target because rename can't replace a file across file systems.
    const std::string pattern =
        (target.parent_path() / (temporaryPrefix(target) + std::string(kUniqueChars, 'X'))).string();
    // mkostemp overwrites the X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');

    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        log("ResourceFiles: cannot create a temporary file for %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Flushed before the rename; otherwise a crash could leave the new name pointing at data that
    // never reached the disk.
    const bool written = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Saved at once, since close may overwrite errno.
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    // The rename is reached only when writing and closing both succeeded, so a partial file never
    // replaces the target.
    if (!written || !closed || ::rename(tempName.data(), path.c_str()) != 0) {
        const int reason = !written ? savedErrno : errno;
        ::unlink(tempName.data());
        log("ResourceFiles: cannot write %s: %s", path.c_str(), std::strerror(reason));
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

void removeStaleTemporaryFiles(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = temporaryPrefix(target);
    // With an error code, a missing or unreadable folder ends the loop instead of throwing.
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // For save.dat the prefix has 14 characters, so only regular files with 20-character names
        // qualify, such as .save.dat.tmp-a1B2c3.
        if (name.size() == prefix.size() + kUniqueChars && name.starts_with(prefix) &&
            it->is_regular_file(error)) {
            // Separate from the loop's error, so one failed removal doesn't stop the scan.
            std::error_code ignored;
            fs::remove(it->path(), ignored);
            log("ResourceFiles: removed %s, left by an interrupted write", name.c_str());
        }
    }
}

} // namespace eng
