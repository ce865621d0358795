/*
 * Checks the library beneath the screens: how movie names are ordered and claimed, what a listing
 * contains, what deleting removes, and how the notification center delivers updates. The number at
 * the start of a file name ties these together, as it is both the sort key and what a finished
 * movie claims. Tests that need the documents folder point the operating system environment at a
 * temporary folder, so real files are written and removed there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <sys/stat.h>

#include "base/log.h"
#include "base/notification_center.h"
#include "base/os.h"
#include "library/video_library.h"
#include "tests/support/movie_fixture.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// Only plain digits up to the underscore count as a number, so "+7", "-5" and "12abc" join the
// unnumbered names. Those follow in character order, where '+' sorts before '-', then digits, then
// letters. The hidden name is dropped: nine names go in and eight come out.
TEST(VideoLibraryOrder, NewestFirstThenUnnumberedNames) {
    const std::vector<std::string> listed = {"100_Zanvio.mp4", "mixLoopProcessed.m4a", "300_Zanvio.mp4",
                                             "notes_x.txt",    ".1700_Zanvio.mp4.tmp", "200_Zanvio.mp4",
                                             "-5_Zanvio.mp4",  "+7_Zanvio.mp4",        "12abc_Zanvio.mp4"};
    EXPECT_EQ(sortedLibraryNames(listed),
              (std::vector<std::string>{"300_Zanvio.mp4", "200_Zanvio.mp4", "100_Zanvio.mp4", "+7_Zanvio.mp4",
                                        "-5_Zanvio.mp4", "12abc_Zanvio.mp4", "mixLoopProcessed.m4a", "notes_x.txt"}));
}

// Every claim asks for second 1700. The first finds it free; for the second, 1700 and 1701 are
// both taken, so it moves on to 1702.
TEST(VideoLibraryNaming, AFinishedMovieTakesTheNextFreeSecondAndReplacesNothing) {
    testing::TemporaryFolder folder;
    const auto finish = [&](const std::string& text) {
        std::ofstream(folder.path() / ".unclaimed.mp4") << text;
        return claimFinishedMovie(folder.path() / ".unclaimed.mp4", folder.path(), 1700);
    };
    EXPECT_EQ(finish("first"), folder.path() / "1700_Zanvio.mp4");
    std::ofstream(folder.path() / "1701_Zanvio.mp4") << "the user's";
    EXPECT_EQ(finish("second"), folder.path() / "1702_Zanvio.mp4");
    std::vector<std::string> names = folder.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1700_Zanvio.mp4", "1701_Zanvio.mp4", "1702_Zanvio.mp4"}));
    // The name would still be listed if the file had been overwritten, so its content is read back
    // as well.
    std::ifstream kept(folder.path() / "1701_Zanvio.mp4");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's");
}

class VideoLibraryFolder : public ::testing::Test {
protected:
    VideoLibraryFolder() : os_(OsEnvironment{folder_.path(), folder_.path(), "x86_64", 2}) {
        // Looked up in the body, when os_ is already in force, so the path lies in the temporary
        // folder.
        documents_ = *OperatingSystem::documentsDirectory();
    }

    void writeMovie(const std::string& name) {
        testing::writeNumberedMovie(documents_ / name, 3, 30, ImageSize{32, 48});
    }

    // The order matters: os_ takes its paths from folder_, so the folder must be built first.
    // Destruction runs in reverse, which ends the override before the folder goes.
    testing::TemporaryFolder folder_;
    ScopedOsEnvironment os_;
    fs::path documents_;
};

TEST_F(VideoLibraryFolder, ListsOnlyFilesAPictureCanBeTakenFrom) {
    EXPECT_TRUE(loadVideoLibrary().arrPhotos.empty());

    // Written out of order, so that the sorted result cannot come from the order of creation.
    writeMovie("100_Zanvio.mp4");
    writeMovie("300_Zanvio.mp4");
    writeMovie("200_Zanvio.mp4");
    std::ofstream(documents_ / "mixLoopProcessed.m4a") << "not a movie";
    std::ofstream(documents_ / "150_Zanvio.mp4") << "a broken movie";
    // Opening a named pipe for reading blocks until someone writes to it, so a listing that tried
    // to take a picture from this one would hang the test.
    ASSERT_EQ(::mkfifo((documents_ / "250_Zanvio.mp4").c_str(), 0600), 0) << "opening it would wait for a writer";

    LogCapture log;
    const VideoLibraryListing listing = loadVideoLibrary();
    // Six entries are in the folder and three are listed: the audio file, the broken movie and the
    // pipe are left out of all the parallel arrays.
    ASSERT_EQ(listing.arrPhotosURLNames.size(), 3u);
    EXPECT_EQ(listing.arrPhotosURLNames[0].filename(), "300_Zanvio.mp4");
    EXPECT_EQ(listing.arrPhotosURLNames[2].filename(), "100_Zanvio.mp4");
    EXPECT_EQ(listing.arrPhotoNamePrankletApp[1], (documents_ / "200_Zanvio.mp4").string());
    ASSERT_EQ(listing.arrPhotos.size(), 3u);
    EXPECT_EQ(listing.arrPhotos[0].width, 32);
    EXPECT_EQ(listing.arrPhotos[0].height, 48);
    EXPECT_TRUE(log.contains("Error generating thumbnail: "));
    EXPECT_TRUE(fs::exists(documents_ / "150_Zanvio.mp4")) << "a video that cannot be shown stays on disk";
}

TEST_F(VideoLibraryFolder, DeletingRemovesExactlyTheNamedFile) {
    writeMovie("100_Zanvio.mp4");
    writeMovie("200_Zanvio.mp4");
    LogCapture log;
    // The folder in this path does not exist, yet the movie in documents goes: the file name alone
    // decides what is deleted.
    EXPECT_TRUE(deleteVideoFile("/somewhere/else/100_Zanvio.mp4"));
    EXPECT_FALSE(fs::exists(documents_ / "100_Zanvio.mp4"));
    EXPECT_TRUE(fs::exists(documents_ / "200_Zanvio.mp4"));
    EXPECT_TRUE(log.contains("all files in cache after deleting images: (200_Zanvio.mp4)"));
    EXPECT_TRUE(deleteVideoFile(documents_ / "100_Zanvio.mp4")) << "a file already gone is not an error";
}

TEST(NotificationCenterTest, DeliversToObserversOfTheNameUntilTheyGo) {
    // A center of its own keeps observers registered elsewhere out of the test.
    NotificationCenter center;
    std::vector<std::string> sources;
    {
        ScopedObservation observation(center, kHomePageDataUpdated, [&](const NotificationCenter::UserInfo& info) {
            sources.push_back(info.at(kNotificationSourceKey));
        });
        center.post(kHomePageDataUpdated, {{kNotificationSourceKey, "PhotoVC"}});
        center.post("somethingElse", {{kNotificationSourceKey, "nobody"}});
    }
    // The observation ended with the block above, so this post reaches no one and "late" must not
    // appear.
    center.post(kHomePageDataUpdated, {{kNotificationSourceKey, "late"}});
    EXPECT_EQ(sources, std::vector<std::string>{"PhotoVC"});
}

}  // namespace
}  // namespace zanvio
