#include "library/stale_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/hidden_temporary.h"
#include "base/os.h"
#include "library/video_library.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

TEST(StaleFiles, OnlyOurOldHiddenTemporaryFilesGo) {
    testing::TemporaryFolder folder;
    const ScopedOsEnvironment os(OsEnvironment{folder / "home", folder.path(), "x86_64", 2});
    const fs::path documents = *OperatingSystem::documentsDirectory();
    const fs::path temporary = *OperatingSystem::temporaryDirectory();
    const auto now = fs::file_time_type::clock::now();
    struct Case {
        fs::path path;
        std::chrono::minutes age;
        bool removed;
    };
    // Named as the writers name what they write.
    const auto partial = [](const fs::path& target) {
        std::error_code error;
        HiddenTemporary reserved = HiddenTemporary::reserve(target, error);
        EXPECT_FALSE(error) << target;
        const fs::path path = reserved.path();
        reserved.release();  // left as a killed run leaves it
        return path;
    };
    const Case cases[] = {
        {partial(temporary / "zanvio_temp.mov"), std::chrono::minutes(90), true},
        {partial(temporary / "watermarked.mp4"), std::chrono::minutes(61), true},
        {partial(documents / kUnclaimedMovieFileName), std::chrono::minutes(120), true},
        {documents / kUnclaimedMovieFileName, std::chrono::minutes(120), true},
        {partial(documents / "mixLoopProcessed.m4a"), std::chrono::minutes(120), true},
        {partial(temporary / "zanvio_temp.mov"), std::chrono::minutes(10), false},  // a making may still run
        {temporary / "zanvio_temp.mov", std::chrono::minutes(120), false},          // not hidden
        {temporary / "making.lock", std::chrono::minutes(120), false},
        {temporary / ".cache", std::chrono::minutes(120), false},                   // hidden, not ours
        {documents / "1700000000_Zanvio.mp4", std::chrono::minutes(120), false},    // a finished movie
        {documents / ".notes.partial.txt", std::chrono::minutes(120), false},       // the user's
    };
    for (const Case& c : cases) {
        std::ofstream(c.path) << "bytes";
        fs::last_write_time(c.path, now - c.age);
    }
    // A link is never followed out of the folder, however old.
    fs::create_directories(folder / "elsewhere");
    std::ofstream(folder / "elsewhere" / "keep.mov") << "bytes";
    fs::last_write_time(folder / "elsewhere" / "keep.mov", now - std::chrono::hours(5));
    fs::create_symlink(folder / "elsewhere" / "keep.mov", temporary / ".link.mov");

    removeStaleTemporaryFiles(now);
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(c.path), !c.removed) << c.path;
    }
    EXPECT_TRUE(fs::exists(folder / "elsewhere" / "keep.mov"));
}

}  // namespace
}  // namespace zanvio
