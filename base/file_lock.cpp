/*
 * Takes an flock on an opened file and ties it to the object's lifetime. The lock belongs to the
 * open file, not the process, so a second acquire in the same process is refused too.
 */
#include "base/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

namespace zanvio {

std::unique_ptr<FileLock> FileLock::acquire(const std::filesystem::path& path, double waitSeconds, Refusal* refusal) {
    const auto refuse = [&](bool heldElsewhere, int number) -> std::unique_ptr<FileLock> {
        if (refusal) {
            // The file is opened without following a link: a link answers as a loop would.
            refusal->heldElsewhere = heldElsewhere;
            refusal->reason = heldElsewhere ? "another process holds it"
                              : number == ELOOP ? "it is a symbolic link"
                                                : std::error_code(number, std::generic_category()).message();
        }
        return nullptr;
    };
    // O_CLOEXEC keeps a started program from inheriting the descriptor, and with it the lock.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        return refuse(false, errno);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    // The lock is tried before the deadline is looked at, so a wait of 0 still makes one attempt.
    // Errors other than a held lock or an interrupting signal end the wait at once.
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int number = errno;
        if ((number != EWOULDBLOCK && number != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            ::close(descriptor);
            return refuse(number == EWOULDBLOCK || number == EINTR, number);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::unique_ptr<FileLock>(new FileLock(descriptor));
}

// The file itself stays: were it removed, another process could lock a new file of that name while
// the old one was still held.
FileLock::~FileLock() {
    ::close(descriptor_);  // closing the file lets the lock go
}

}  // namespace zanvio
