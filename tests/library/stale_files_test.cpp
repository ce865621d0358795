#include "library/stale_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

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

// A run killed while writing beside an output outside the home leaves its hidden file there and a
// note in tmp/ naming it; the cleaner follows the note once the file is stale, and never reaches
// past it to a file without the hidden pattern.
TEST(StaleFilesDeathTest, WhatAKilledRunLeftBesideItsOutputGoesByItsNote) {
    testing::TemporaryFolder folder;
    const ScopedOsEnvironment os(OsEnvironment{folder / "home", folder.path(), "x86_64", 2});
    const fs::path temporary = *OperatingSystem::temporaryDirectory();
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    const auto killedWhileWriting = [](const fs::path& target) {
        EXPECT_EXIT(
            {
                std::error_code error;
                HiddenTemporary partial = HiddenTemporary::reserve(target, error);
                std::_Exit(error ? 1 : 0);  // gone as after a kill: nothing is cleaned up
            },
            ::testing::ExitedWithCode(0), "");
    };
    killedWhileWriting(elsewhere / "old.mp4");
    killedWhileWriting(elsewhere / "recent.wav");
    std::vector<fs::path> partials;
    for (const auto& entry : fs::directory_iterator(elsewhere)) {
        partials.push_back(entry.path());
        EXPECT_TRUE(isHiddenTemporaryName(entry.path().filename().string())) << entry.path();
    }
    ASSERT_EQ(partials.size(), 2u);
    const auto now = fs::file_time_type::clock::now();
    for (const fs::path& partial : partials) {
        const bool old = partial.extension() == ".mp4";
        fs::last_write_time(partial, now - (old ? std::chrono::minutes(90) : std::chrono::minutes(10)));
    }
    // Notes of a finished run and of a hand-made one naming the user's own file.
    std::ofstream(temporary / ".noted-partial-AAAAAA") << (elsewhere / ".gone.partial-AAAAAA.mp4").string() << "\n";
    std::ofstream(elsewhere / "keep.mp4") << "the user's movie";
    fs::last_write_time(elsewhere / "keep.mp4", now - std::chrono::hours(5));
    std::ofstream(temporary / ".noted-partial-BBBBBB") << (elsewhere / "keep.mp4").string() << "\n";
    fs::last_write_time(temporary / ".noted-partial-BBBBBB", now - std::chrono::hours(5));

    removeStaleTemporaryFiles(now);
    for (const fs::path& partial : partials) {
        EXPECT_EQ(fs::exists(partial), partial.extension() == ".wav") << partial;
    }
    EXPECT_TRUE(fs::exists(elsewhere / "keep.mp4"));
    size_t notes = 0;
    for (const auto& entry : fs::directory_iterator(temporary)) {
        notes += isHiddenTemporaryNoteName(entry.path().filename().string());
    }
    EXPECT_EQ(notes, 1u) << "only the recent file's note stays";
}

}  // namespace
}  // namespace zanvio
