/*
 * Checks that only regular files are accepted for reading and writing, and that an atomic write
 * refuses other targets without harming them. The fixture lays out a file, a link, a folder and a
 * named pipe for each test. The first test compares the exact problem texts for both uses, the
 * second tries the writes and looks at what is left in the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <fstream>

#include "base/atomic_file.h"
#include "base/regular_file.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

class RegularFiles : public ::testing::Test {
protected:
    RegularFiles() {
        std::ofstream(folder_ / "plain.txt") << "words";
        fs::create_symlink(folder_ / "plain.txt", folder_ / "link.txt");
        fs::create_directory(folder_ / "folder");
        EXPECT_EQ(::mkfifo(pipe_.c_str(), 0600), 0);
    }

    // Must be declared before pipe_, whose path is built from it.
    testing::TemporaryFolder folder_;
    const fs::path pipe_ = folder_ / "pipe";
};

TEST_F(RegularFiles, OnlyRegularFilesPassAndAMissingOneOnlyForWriting) {
    struct Case {
        fs::path path;
        // Empty means that the path may be used.
        std::optional<std::string> forReading;
        std::optional<std::string> forWriting;
    };
    const std::string missing = (folder_ / "missing.txt").string();
    // A link is judged by what it points to, so it passes like the plain file. The missing file is
    // a problem only for reading, since writing may create it.
    const Case cases[] = {
        {folder_ / "plain.txt", std::nullopt, std::nullopt},
        {folder_ / "link.txt", std::nullopt, std::nullopt},
        {missing, "cannot open " + missing + ": No such file or directory", std::nullopt},
        {pipe_, pipe_.string() + " is a named pipe, not a regular file", pipe_.string() + " is a named pipe, not a regular file"},
        {"/dev/null", "/dev/null is a device, not a regular file", "/dev/null is a device, not a regular file"},
        {folder_ / "folder", (folder_ / "folder").string() + " is a folder, not a regular file",
         (folder_ / "folder").string() + " is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(regularFileProblem(c.path, FileUse::read), c.forReading) << c.path;
        EXPECT_EQ(regularFileProblem(c.path, FileUse::write), c.forWriting) << c.path;
    }
}

// Renaming over a named pipe or a device would take its place (as root even in /dev).
TEST_F(RegularFiles, AnAtomicWriteLeavesWhatIsNoFileAlone) {
    const std::array<uint8_t, 3> bytes{1, 2, 3};
    for (const fs::path& target : {pipe_, folder_ / "folder"}) {
        EXPECT_THROW(writeFileAtomically(target, bytes), FileWriteError) << target;
    }
    // A refusal is not enough: the pipe must still be a pipe, and the folder must not have gained
    // a file.
    EXPECT_TRUE(fs::is_fifo(pipe_));
    EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
    // The four entries are those of the fixture, so a leftover from either refused write would
    // make it five.
    EXPECT_EQ(folder_.names().size(), 4u) << "no temporary file left";
    // Comes after the count, because a successful write adds an entry of its own.
    writeFileAtomically(folder_ / "new.bin", bytes);
    EXPECT_EQ(fs::file_size(folder_ / "new.bin"), 3u);
}

}  // namespace
}  // namespace zanvio
