#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace zanvio {

// An exclusive lock on a file, held by one holder at a time across processes and within one.
// It goes with its holder, also when the process dies.
class FileLock {
public:
    // What kept the lock from being taken: another holder, or the file itself (a link, a folder,
    // a read-only disk), with the reason in plain words.
    struct Refusal {
        bool heldElsewhere = false;
        std::string reason;
    };

    // Takes the lock of the file (created private when missing), trying for up to waitSeconds;
    // nothing, and why in refusal when asked, when another holder kept it all that time or the
    // file cannot be opened.
    static std::unique_ptr<FileLock> acquire(const std::filesystem::path& path, double waitSeconds,
                                             Refusal* refusal = nullptr);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
};

}  // namespace zanvio
