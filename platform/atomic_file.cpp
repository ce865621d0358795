/*
 * Replaces a file in one step by filling a temporary one in the same folder and renaming it. Every
 * failure after the temporary file exists removes it before throwing.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace zanvio {

void writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    // A bare file name has no parent, so "." is used. Sharing a folder keeps the rename within one
    // file system.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string hiddenName = ".";
    hiddenName += path.filename().string();
    hiddenName += ".XXXXXX";
    std::string temporary = (folder / hiddenName).string();
    // mkstemp writes the chosen name over the X's, hence the writable string.
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        throw FileWriteError("cannot write " + path.string() + ": " + std::strerror(errno));
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too, or the loop might never end.
        if (count <= 0) {
            // Saved first, since close and unlink can change errno.
            const std::string reason = std::strerror(errno);
            ::close(descriptor);
            ::unlink(temporary.c_str());
            throw FileWriteError("cannot write " + path.string() + ": " + reason);
        }
        // A write may be partial: if 4 of 10 bytes go out, the next call sends 6 from offset 4.
        written += static_cast<size_t>(count);
    }
    // mkstemp creates the file for its owner alone; this lets others read it.
    fchmod(descriptor, 0644);
    if (::close(descriptor) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        throw FileWriteError("cannot write " + path.string() + ": " + reason);
    }
}

}  // namespace zanvio
