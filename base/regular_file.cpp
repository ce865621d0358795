/*
 * Decides from a single stat call, which opens nothing, and turns the file type into readable
 * text. A null kind stands for a regular file and ends in no problem.
 */
#include "base/regular_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace zanvio {

std::optional<std::string> regularFileProblem(const std::filesystem::path& path, FileUse use) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // errno is saved at once, because building the message may change it.
        const int failure = errno;
        // ENOENT also covers a missing parent folder and a dangling link, so those pass for
        // writing too.
        if (failure == ENOENT && use == FileUse::write) {
            return std::nullopt;
        }
        return "cannot open " + path.string() + ": " + std::strerror(failure);
    }
    const auto kind = [&]() -> const char* {
        switch (status.st_mode & S_IFMT) {
        case S_IFREG:
            return nullptr;
        case S_IFIFO:
            return "a named pipe";
        case S_IFCHR:
        case S_IFBLK:
            return "a device";
        case S_IFDIR:
            return "a folder";
        case S_IFSOCK:
            return "a socket";
        default:
            return "of an unknown kind";
        }
    }();
    if (!kind) {
        return std::nullopt;
    }
    return path.string() + " is " + kind + ", not a regular file";
}

}  // namespace zanvio
