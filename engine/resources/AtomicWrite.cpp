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
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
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
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
    const std::filesystem::path target(path);
    const std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');

    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        log("ResourceFiles: cannot create a temporary file for %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, data, size) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(tempName.data(), path.c_str()) != 0) {
        const int reason = !written ? savedErrno : errno;
        ::unlink(tempName.data());
        log("ResourceFiles: cannot write %s: %s", path.c_str(), std::strerror(reason));
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

} // namespace eng
