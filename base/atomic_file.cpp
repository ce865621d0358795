/*
 * Puts files in place by way of a hidden temporary in the target's folder, so the last step is a
 * rename within that folder. One path replaces the target, the other tries numbered names until
 * moveUnlessTaken finds a free one. When a step throws, the HiddenTemporary's destructor removes
 * the unfinished file, so the error paths have no cleanup of their own beyond closing the
 * descriptor.
 */
#include "base/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/hidden_temporary.h"
#include "base/os.h"
#include "base/regular_file.h"

namespace zanvio {

// The old file stays untouched until the final rename. The new one carries the temporary's mode
// 0644, not the mode of the file it replaces.
void writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    // A named pipe or a device in its place would be swapped for a file, or written to.
    if (auto problem = regularFileProblem(path, FileUse::write)) {
        throw FileWriteError(*problem);
    }
    std::error_code reserveError;
    HiddenTemporary temporary = HiddenTemporary::reserve(path, reserveError);
    // The temporary already exists, so there is no O_CREAT here. If reserving failed, the -1 leads
    // to the same error branch, where reserveError supplies the reason in place of errno.
    const int descriptor = temporary.empty() ? -1 : ::open(temporary.path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor < 0) {
        throw FileWriteError("cannot write " + path.string() + ": " +
                             (reserveError ? reserveError.message() : std::string(std::strerror(errno))));
    }
    size_t written = 0;
    // One write may take only part of the bytes, so the loop goes on from where the last one
    // ended; a call interrupted by a signal is simply repeated.
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // Read before close, which may set errno itself.
            const std::string reason = std::strerror(errno);
            ::close(descriptor);
            throw FileWriteError("cannot write " + path.string() + ": " + reason);
        }
        written += static_cast<size_t>(count);
    }
    std::error_code moveError;
    // Some file systems report a failed write only at close, so the rename waits for its success;
    // otherwise a damaged file could replace a good one.
    if (::close(descriptor) != 0) {
        moveError.assign(errno, std::generic_category());
    } else {
        temporary.moveOntoTarget(moveError);
    }
    if (moveError) {
        throw FileWriteError("cannot write " + path.string() + ": " + moveError.message());
    }
}

// The kernel checks and renames in one step, so two processes wanting the same name cannot both
// get it. Any failure other than a taken name goes on to the hard link, whose own errno then
// decides the outcome.
bool moveUnlessTaken(const std::filesystem::path& file, const std::filesystem::path& target) {
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // Folders that cannot rename without replacing: a hard link fails just the same on a taken name.
    if (::link(file.c_str(), target.c_str()) == 0) {
        ::unlink(file.c_str());
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    throw FileWriteError("cannot save into " + target.parent_path().string() + ": " + std::strerror(errno));
}

std::filesystem::path copyFileUnderFreshName(const std::filesystem::path& source, const std::filesystem::path& folder,
                                             const std::filesystem::path& name) {
    namespace fs = std::filesystem;
    // Only a plain name: the copy stays inside the folder.
    const fs::path targetName = name.empty() ? source.filename() : name.filename();
    std::error_code error;
    if (!fs::is_regular_file(source, error)) {
        throw FileWriteError("the file " + source.filename().string() + " does not exist");
    }
    if (!OperatingSystem::createPrivateFolders(folder)) {
        throw FileWriteError("cannot create the folder " + folder.string() + ": " + std::strerror(errno));
    }
    HiddenTemporary temporary = HiddenTemporary::reserve(folder / targetName, error);
    if (error) {
        throw FileWriteError("cannot save into " + folder.string() + ": " + error.message());
    }
    // The reserved temporary is already there as an empty file, so without overwrite_existing the
    // copy would fail.
    fs::copy_file(source, temporary.path(), fs::copy_options::overwrite_existing, error);
    if (error) {
        throw FileWriteError("cannot copy " + source.filename().string() + " into " + folder.string() + ": " +
                             error.message());
    }
    ::chmod(temporary.path().c_str(), 0644);  // the copy took the source's mode; a saved video is the user's to share
    const std::string stem = targetName.stem().string();
    const std::string extension = targetName.extension().string();
    // For clip.mp4 this tries "clip.mp4", "clip 2.mp4" and so on to "clip 99999.mp4". Each name is
    // claimed by the move itself, not looked up first, so a file appearing meanwhile is not
    // overwritten.
    for (int number = 1; number < 100000; ++number) {
        const fs::path target =
            folder / (number == 1 ? stem + extension : stem + " " + std::to_string(number) + extension);
        if (moveUnlessTaken(temporary.path(), target)) {
            // The hidden name is gone after the move; this makes the temporary forget it and
            // removes its note.
            temporary.release();
            return target;
        }
    }
    throw FileWriteError("no free name for " + source.filename().string() + " in " + folder.string());
}

}  // namespace zanvio
