/*
 * Checks on a real temporary folder how the user's folders are made and protected, how regular
 * files are read within a limit, how write problems are worded, and how a file lock excludes a
 * second holder. The fixture points the operating system layer at a home inside that folder, so
 * nothing touches the real one. Tests then change modes, links, umask or the injected environment
 * and read the outcome back from the file system.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "base/file_lock.h"
#include "base/os.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// Follows links, so a link gives the mode of the folder it leads to. The mask drops the file type
// but keeps the sticky and set-id bits. If stat fails, the test is marked failed and the zeroed
// status gives mode 0.
mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

class UserFolders : public ::testing::Test {
protected:
    // Uses folder_ and so relies on it being declared before os_, since members are built in that
    // order. The home is only named here; creating it is left to the code under test.
    UserFolders() : os_(OsEnvironment{folder_ / "home", folder_.path(), "x86_64", 2}) {}

    testing::TemporaryFolder folder_;
    ScopedOsEnvironment os_;
};

TEST_F(UserFolders, NewFoldersArePrivateAndExistingOnesKeepTheirMode) {
    const auto documents = OperatingSystem::documentsDirectory();
    ASSERT_TRUE(documents);
    EXPECT_EQ(modeOf(folder_ / "home"), 0700u);
    EXPECT_EQ(modeOf(*documents), 0700u);

    // The user's own choices, and folders reached through links, are left as they are.
    ASSERT_EQ(::chmod(documents->c_str(), 0750), 0);
    fs::create_directories(folder_ / "shared");
    // Set by chmod because the mode given at creation depends on the umask of whoever runs the
    // tests.
    ASSERT_EQ(::chmod((folder_ / "shared").c_str(), 01777), 0);
    fs::create_symlink(folder_ / "shared", folder_ / "home" / "tmp");
    fs::create_directories(folder_ / "elsewhere");
    ASSERT_EQ(::chmod((folder_ / "elsewhere").c_str(), 0755), 0);
    fs::create_symlink(folder_ / "elsewhere", folder_ / "home" / "Logs");

    // These calls find every folder in place already, two of them through links; the returned
    // paths must be the links themselves, not their targets.
    EXPECT_EQ(OperatingSystem::documentsDirectory(), documents);
    EXPECT_EQ(OperatingSystem::temporaryDirectory(), folder_ / "home" / "tmp");
    EXPECT_EQ(OperatingSystem::logsDirectory(), folder_ / "home" / "Logs");
    EXPECT_EQ(modeOf(*documents), 0750u);
    EXPECT_EQ(modeOf(folder_ / "shared"), 01777u) << "the sticky bit is kept";
    EXPECT_EQ(modeOf(folder_ / "elsewhere"), 0755u);
}

// Under an umask that lets everybody in, the folders made for a new home, those above it
// included, are still the user's alone; a folder that was there keeps its mode.
TEST_F(UserFolders, FoldersAboveANewHomeArePrivateWhateverTheUmask) {
    fs::create_directories(folder_ / "there");
    ASSERT_EQ(::chmod((folder_ / "there").c_str(), 0755), 0);
    // Lies over the fixture's environment for this test. Only "there" exists, so one call has to
    // make a, b, home and the documents folder.
    const ScopedOsEnvironment deeper(OsEnvironment{folder_ / "there" / "a" / "b" / "home", folder_.path(), "x86_64", 2});
    // The umask belongs to the whole process, so it is put back right after the call, before an
    // assertion can leave the test early.
    const mode_t saved = ::umask(0);
    const auto documents = OperatingSystem::documentsDirectory();
    ::umask(saved);
    ASSERT_TRUE(documents);
    for (const fs::path& made : {folder_ / "there" / "a", folder_ / "there" / "a" / "b", folder_ / "there" / "a" / "b" / "home", *documents}) {
        EXPECT_EQ(modeOf(made), 0700u) << made;
    }
    EXPECT_EQ(modeOf(folder_ / "there"), 0755u);
}

TEST_F(UserFolders, AFileInThePlaceOfAFolderIsNoFolder) {
    fs::create_directories(folder_ / "home");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // folder is asked for.
    std::ofstream(folder_ / "home" / "Preferences") << "not a folder";
    EXPECT_FALSE(OperatingSystem::preferencesDirectory());
}

TEST_F(UserFolders, RegularFilesAreReadWithinTheirLimitAndNothingElseIsOpenedForLong) {
    std::ofstream(folder_ / "small.txt") << "twelve bytes";
    ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
    struct Case {
        fs::path path;
        size_t limit;
        std::optional<std::string> bytes;
        std::string reason;
    };
    // The limit is inclusive: the file holds 12 bytes, so 12 reads it whole and 11 refuses it
    // instead of returning a part. A success leaves the reason empty.
    const Case cases[] = {
        {folder_ / "small.txt", 12, "twelve bytes", ""},
        {folder_ / "small.txt", 11, std::nullopt, "larger than 11 bytes"},
        {folder_ / "pipe", 1024, std::nullopt, "not a regular file"},  // would wait for a writer
        {"/dev/zero", 1024, std::nullopt, "not a regular file"},        // would never end
        {folder_.path(), 1024, std::nullopt, "not a regular file"},
        {folder_ / "missing", 1024, std::nullopt, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string reason;
        EXPECT_EQ(OperatingSystem::readRegularFile(c.path, c.limit, &reason), c.bytes);
        EXPECT_EQ(reason, c.reason);
    }
}

TEST_F(UserFolders, WriteProblemsNameTheFolder) {
    const auto documents = OperatingSystem::documentsDirectory();
    ASSERT_TRUE(documents);
    EXPECT_EQ(OperatingSystem::folderWriteProblem(*documents), std::nullopt);
    EXPECT_TRUE(fs::is_empty(*documents)) << "the check leaves nothing behind";
    EXPECT_EQ(OperatingSystem::folderWriteProblem(folder_ / "missing"),
              "cannot write " + (folder_ / "missing").string() + ": No such file or directory");

    // Starts from a copy of the current environment, so the home stays the same and only the write
    // error differs. A full disk can thus be tested without filling one.
    OsEnvironment full = OperatingSystem::environment();
    full.folderWriteError = ENOSPC;
    ScopedOsEnvironment injected(full);
    EXPECT_EQ(OperatingSystem::folderWriteProblem(*documents),
              "cannot write " + documents->string() + ": No space left on device");
}

TEST_F(UserFolders, AFileLockHasOneHolderAtATime) {
    const fs::path path = folder_ / "making.lock";
    auto first = FileLock::acquire(path, 0.0);
    ASSERT_TRUE(first);
    // The second try comes from the same process, so the lock must also exclude holders within one
    // program. It may wait 0.2 seconds and then gives up.
    EXPECT_FALSE(FileLock::acquire(path, 0.2)) << "held by the first";
    first.reset();
    EXPECT_TRUE(FileLock::acquire(path, 0.0)) << "free again once the first let go";
    EXPECT_EQ(modeOf(path), 0600u);
}

}  // namespace
}  // namespace zanvio
