#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace zanvio {

// A file written under a hidden name beside its target and renamed into place once whole, so
// nobody sees a part of it. Every such name has one pattern, ".<stem>.partial-XXXXXX<extension>"
// (the extension last, so a format is still recognised by it), and the file mode 0644. One made
// anywhere but in the home's tmp/ leaves a note there naming it, so that the stale-file cleaner
// finds it should the run that made it be killed. The file goes with the object unless it was
// moved into place, and the note with it.
class HiddenTemporary {
public:
    HiddenTemporary() = default;
    // Creates the empty hidden file for target; on failure an empty object and the reason in error.
    static HiddenTemporary reserve(const std::filesystem::path& target, std::error_code& error);

    ~HiddenTemporary() { discard(); }
    HiddenTemporary(HiddenTemporary&& other) noexcept;
    HiddenTemporary& operator=(HiddenTemporary&& other) noexcept;
    HiddenTemporary(const HiddenTemporary&) = delete;
    HiddenTemporary& operator=(const HiddenTemporary&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool empty() const { return path_.empty(); }

    // Renames the file onto its target, replacing what is there. False, with the reason in error
    // and the file still held, when the folder refuses.
    bool moveOntoTarget(std::error_code& error);
    // The file was moved away by other means: nothing is left to remove.
    void release();
    // Removes the file now.
    void discard();

private:
    void forgetNote();

    std::filesystem::path path_;
    std::filesystem::path target_;
    std::filesystem::path note_;
};

// Whether a file name has the hidden pattern, so that one left by a killed run can be cleaned up.
bool isHiddenTemporaryName(std::string_view name);

// Whether a file name is that of a note a hidden temporary outside tmp/ leaves in tmp/.
bool isHiddenTemporaryNoteName(std::string_view name);
// The hidden temporary a note names; nothing when the note is not whole or names something
// without the hidden pattern.
std::optional<std::filesystem::path> hiddenTemporaryOfNote(const std::filesystem::path& note);

}  // namespace zanvio
