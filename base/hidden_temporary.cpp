/*
 * Creates the hidden file a writer fills, and keeps track of it until it is moved or removed.
 * Outside the home's tmp/, reserve also leaves a note there with the file's absolute path. Either
 * ending, a move or a discard, passes through release, which also deletes the note. The functions
 * at the end recognise hidden files and notes by name and read a note back.
 */
#include "base/hidden_temporary.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "base/os.h"

namespace zanvio {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".partial-";
// The six letters mkstemp and mkstemps replace with a unique text.
constexpr std::string_view kUniqueLetters = "XXXXXX";
// Has a hyphen before "partial" where kMarker has a dot, so a note's own name does not match the
// hidden pattern.
constexpr std::string_view kNotePrefix = ".noted-partial-";
// A note holds one absolute path and a line break.
constexpr size_t kLongestNote = 4096;

// Writes a note naming the hidden file into the home's tmp/, unless the file is there itself;
// the note's path, or nothing when there is no tmp/ to write it in.
fs::path leaveNote(const fs::path& folder, const fs::path& file) {
    const auto temporary = OperatingSystem::temporaryDirectory();
    std::error_code error;
    if (!temporary || fs::equivalent(folder, *temporary, error)) {
        return {};
    }
    std::string note = (*temporary / kNotePrefix).string();
    note += kUniqueLetters;
    const int descriptor = ::mkstemp(note.data());
    if (descriptor < 0) {
        return {};
    }
    // Absolute, because whoever reads the note may run in another working folder.
    const std::string text = fs::absolute(file, error).string() + "\n";
    // A note written only in part is removed again, and the file then simply goes without one.
    const bool written = !error && ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(descriptor);
    if (!written) {
        ::unlink(note.c_str());
        return {};
    }
    return note;
}

}  // namespace

HiddenTemporary HiddenTemporary::reserve(const fs::path& target, std::error_code& error) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string extension = target.extension().string();
    std::string hidden = ".";
    hidden += target.stem().string();
    hidden += kMarker;
    hidden += kUniqueLetters;
    hidden += extension;
    std::string name = (folder / hidden).string();
    // The suffix length tells mkstemps where the letters end: clip.mp4 becomes
    // .clip.partial-XXXXXX.mp4 with a suffix of 4. The file is newly created, so an existing one
    // is not taken over.
    const int descriptor = ::mkstemps(name.data(), static_cast<int>(extension.size()));
    if (descriptor < 0) {
        error.assign(errno, std::generic_category());
        return {};
    }
    ::fchmod(descriptor, 0644);
    ::close(descriptor);
    error.clear();
    HiddenTemporary temporary;
    temporary.path_ = name;
    temporary.target_ = target;
    // A missing note is no failure: the file is still usable.
    temporary.note_ = leaveNote(folder, temporary.path_);
    return temporary;
}

// Empties the other object, so that its destructor does not delete the file now held here.
HiddenTemporary::HiddenTemporary(HiddenTemporary&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      target_(std::exchange(other.target_, {})),
      note_(std::exchange(other.note_, {})) {}

HiddenTemporary& HiddenTemporary::operator=(HiddenTemporary&& other) noexcept {
    if (this != &other) {
        // The file held so far would otherwise be left behind with nobody to remove it.
        discard();
        path_ = std::exchange(other.path_, {});
        target_ = std::exchange(other.target_, {});
        note_ = std::exchange(other.note_, {});
    }
    return *this;
}

bool HiddenTemporary::moveOntoTarget(std::error_code& error) {
    // On failure path_ and the note stay, so the destructor still removes the file.
    fs::rename(path_, target_, error);
    if (error) {
        return false;
    }
    release();
    return true;
}

void HiddenTemporary::release() {
    path_.clear();
    forgetNote();
}

// The file goes before its note: a run killed in between leaves a note without a file, not a file
// that nothing points to. Calling it on an empty object does nothing.
void HiddenTemporary::discard() {
    if (!path_.empty()) {
        ::unlink(path_.c_str());
    }
    release();
}

void HiddenTemporary::forgetNote() {
    if (!note_.empty()) {
        ::unlink(note_.c_str());
        note_.clear();
    }
}

bool isHiddenTemporaryName(std::string_view name) {
    if (!name.starts_with('.')) {
        return false;
    }
    // Searches from the end, since the stem may contain the marker too. In
    // .clip.partial-ab12cd.mp4 the marker is at 5, so at least 5 + 9 + 6 = 20 characters are
    // needed and 24 are there. The six letters themselves are not checked.
    const size_t marker = name.rfind(kMarker);
    return marker != std::string_view::npos && name.size() >= marker + kMarker.size() + kUniqueLetters.size();
}

bool isHiddenTemporaryNoteName(std::string_view name) {
    return name.starts_with(kNotePrefix) && name.size() == kNotePrefix.size() + kUniqueLetters.size();
}

std::optional<fs::path> hiddenTemporaryOfNote(const fs::path& note) {
    const auto text = OperatingSystem::readRegularFile(note, kLongestNote);
    // The line break is written last, so a note without it was cut short.
    if (!text || !text->ends_with('\n')) {
        return std::nullopt;
    }
    const fs::path file = text->substr(0, text->size() - 1);
    // A caller that deletes what the note names is thereby kept to files with the hidden pattern.
    if (!file.is_absolute() || !isHiddenTemporaryName(file.filename().string())) {
        return std::nullopt;
    }
    return file;
}

}  // namespace zanvio
