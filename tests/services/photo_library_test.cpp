/*
 * Saves videos into an album folder below a temporary videos folder and compares the files byte
 * for byte. The copy may be made away from the main thread, so the tests run a real event loop
 * until the callback arrives and note which thread it came on. Consent is stored beforehand under
 * the home folder in force, which lets a test withdraw it by switching homes. Failures must come
 * back as a readable reason.
 */
#include <gtest/gtest.h>

#include "base/main_queue.h"
#include "base/os.h"
#include "services/permission_store.h"
#include "services/photo_library.h"
#include "tests/support/temporary_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

namespace zanvio {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// What one save reported, together with the thread that reported it. The defaults describe a
// failure, so a save without an answer does not pass for a success.
struct SaveResult {
    bool ok = false;
    std::string error;
    bool onMainThread = false;
    fs::path saved;
};

class PhotoLibrarySave : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue_);
        // saveVideo works from stored consent, and this writes it under "home", the home folder
        // that os_ starts with.
        ASSERT_TRUE(PermissionStore::remember("photoLibrary", "authorized"));
    }
    void TearDown() override { MainQueue::setShared(nullptr); }

    // Switches the videos folder but keeps the same home, so the consent stored in SetUp stays in
    // force and a failed save has another cause.
    void useVideosFolder(const fs::path& videos) {
        OsEnvironment environment{folder_ / "home", folder_.path(), "x86_64", 2};
        environment.videos = videos;
        // emplace destroys the old scope before it builds the new one, so the two environments do
        // not nest.
        os_.emplace(environment);
    }

    fs::path writeSource(const std::string& name, const std::string& bytes) {
        const fs::path file = folder_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    SaveResult save(const fs::path& file, const fs::path& name = {}) {
        std::optional<SaveResult> result;
        // Taken before the save starts and copied into the callback, which compares it with the
        // thread it is run on.
        const std::thread::id main = std::this_thread::get_id();
        library_.saveVideo(
            file,
            [&result, main](bool ok, std::string error, fs::path saved) {
                result = SaveResult{ok, std::move(error), std::this_thread::get_id() == main, std::move(saved)};
            },
            name);
        // Keeps the main queue going while the work is under way; the callback fills the local
        // result, which ends the wait.
        EXPECT_TRUE(queue_->runUntil([&result] { return result.has_value(); }, 30.0)) << "no answer came";
        return result.value_or(SaveResult{});
    }

    testing::TemporaryFolder folder_;
    std::optional<ScopedOsEnvironment> os_{std::in_place, OsEnvironment{folder_ / "home", folder_.path(), "x86_64", 2,
                                                                        folder_ / "Videos"}};
    std::shared_ptr<EventLoopQueue> queue_ = std::make_shared<EventLoopQueue>();
    PhotoLibrary library_;
};

TEST_F(PhotoLibrarySave, CopiesIntoTheAlbumWithoutReplacingAnyVideo) {
    const fs::path album = folder_ / "Videos" / "Zanvio";
    EXPECT_EQ(PhotoLibrary::albumDirectory(), album);
    fs::create_directories(album);
    // Occupies the name the new movie would take, with other contents, so that an overwrite would
    // show.
    std::ofstream(album / "1700000000_Zanvio.mp4", std::ios::binary) << "saved last week";
    const fs::path source = writeSource("1700000000_Zanvio.mp4", "the new movie");

    for (int round = 0; round < 2; ++round) {
        const SaveResult result = save(source);
        EXPECT_TRUE(result.ok) << result.error;
        // Numbering starts at 2 because the plain name counts as the first: round 0 gives " 2" and
        // round 1 gives " 3".
        EXPECT_EQ(result.saved, album / ("1700000000_Zanvio " + std::to_string(round + 2) + ".mp4")) << "the user is told this name";
        EXPECT_TRUE(result.error.empty());
        EXPECT_TRUE(result.onMainThread);
    }

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(album)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified. After sorting, the numbered names come first, since a space
    // sorts before a dot.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1700000000_Zanvio 2.mp4", "1700000000_Zanvio 3.mp4",
                                               "1700000000_Zanvio.mp4"}))
        << "no temporary file is left behind";
    EXPECT_EQ(contentsOf(album / "1700000000_Zanvio.mp4"), "saved last week");
    EXPECT_EQ(contentsOf(album / "1700000000_Zanvio 2.mp4"), "the new movie");
    EXPECT_EQ(contentsOf(album / "1700000000_Zanvio 3.mp4"), "the new movie");
    EXPECT_EQ(contentsOf(source), "the new movie") << "the library's own file stays";
}

TEST_F(PhotoLibrarySave, ACopyTakesTheNameItIsGivenAndStaysInTheAlbum) {
    const fs::path album = folder_ / "Videos" / "Zanvio";
    const fs::path source = writeSource("watermarked.mp4", "with the name on it");

    EXPECT_TRUE(save(source, "1700000000_Zanvio.mp4").ok);
    // Taken literally from the album, this path leads two levels up to folder_, the place checked
    // at the end of the test.
    EXPECT_TRUE(save(source, "../../escaped.mp4").ok);

    EXPECT_EQ(contentsOf(album / "1700000000_Zanvio.mp4"), "with the name on it");
    EXPECT_EQ(contentsOf(album / "escaped.mp4"), "with the name on it") << "only the last part of a name counts";
    EXPECT_FALSE(fs::exists(album / "watermarked.mp4"));
    EXPECT_FALSE(fs::exists(folder_ / "escaped.mp4"));
}

TEST_F(PhotoLibrarySave, ReportsWhyNothingWasSaved) {
    const fs::path movie = writeSource("movie.mp4", "frames");
    std::ofstream(folder_ / "not-a-folder") << "a file where the videos folder should be";
    struct Case {
        const char* situation;
        fs::path videos;
        fs::path source;
        const char* reason;
    };
    // The reason is a piece of text the message must contain. For the first two rows it is the
    // name of the path at fault; the third has no path to name, so the message has to speak of the
    // videos folder.
    const Case cases[] = {
        {"missing source", folder_ / "Videos", folder_ / "gone.mp4", "gone.mp4"},
        {"videos folder is a file", folder_ / "not-a-folder", movie, "not-a-folder"},
        {"no videos folder at all", fs::path(), movie, "videos folder"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.situation);
        useVideosFolder(testCase.videos);
        const SaveResult result = save(testCase.source);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(testCase.reason), std::string::npos) << result.error;
        EXPECT_TRUE(result.onMainThread);
    }
    EXPECT_FALSE(fs::exists(folder_ / "Videos" / "Zanvio" / "gone.mp4"));
}

TEST_F(PhotoLibrarySave, RefusesWithoutTheUsersConsent) {
    // Another home holds no stored answer, while the videos folder and the source are usable, so
    // the missing consent is what stops the save.
    OsEnvironment environment{folder_ / "other-home", folder_.path(), "x86_64", 2};
    environment.videos = folder_ / "Videos";
    os_.emplace(environment);
    const SaveResult result = save(writeSource("movie.mp4", "frames"));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(fs::exists(folder_ / "Videos" / "Zanvio" / "movie.mp4"));
}

}  // namespace
}  // namespace zanvio
