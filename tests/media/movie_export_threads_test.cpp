// Export sessions seen from other threads: named to run under ThreadSanitizer with the other
// media-thread tests.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "media/export_session.h"
#include "tests/media/media_test_support.h"

namespace zanvio {
namespace {

using namespace media_test;

// A long stretch of empty picture after a short recording: slow enough to be caught while running.
std::shared_ptr<MediaComposition> longComposition(const fs::path& recording) {
    auto composition = std::make_shared<MediaComposition>();
    const MediaAsset asset(recording);
    CompositionTrack& video = composition->addTrack(MediaType::video);
    video.insertTimeRange({MediaTime{}, asset.duration()}, *asset.firstTrack(MediaType::video), MediaTime{});
    video.insertEmptyTimeRange({asset.duration(), {120, 1}});
    return composition;
}

TEST(MovieExportThreads, CompletionRunsOnTheSessionsThreadAfterTheLastStatus) {
    ScratchFolder folder;
    writeRecording(folder / "recording.mov", {64, 112, 15, true});
    auto session = ExportSession::create(MediaAsset::open(folder / "recording.mov"), ExportPreset::appleM4A);
    session->setOutputURL(folder / "sound.m4a");
    session->setOutputFileType(ExportFileType::appleM4A);

    std::promise<std::pair<std::thread::id, ExportStatus>> seen;
    std::weak_ptr<ExportSession> watched = session;
    session->exportAsynchronously([&seen, watched] {
        // The session is alive during its completion and already tells how it ended.
        seen.set_value({std::this_thread::get_id(), watched.lock()->status()});
    });
    EXPECT_THROW(session->exportAsynchronously([] {}), std::logic_error);
    EXPECT_THROW(session->setOutputURL(folder / "other.m4a"), std::logic_error);
    // Polled from here while the export writes them there.
    while (session->status() == ExportStatus::waiting || session->status() == ExportStatus::exporting) {
        EXPECT_LE(session->progress(), 1.0f);
        std::this_thread::yield();
    }
    const auto [thread, status] = seen.get_future().get();
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(status, ExportStatus::completed);
    EXPECT_EQ(session->status(), ExportStatus::completed);
    EXPECT_TRUE(fs::exists(folder / "sound.m4a"));
}

TEST(MovieExportThreads, CancelWhileExportingEndsCancelledWithoutAFile) {
    ScratchFolder folder;
    writeRecording(folder / "recording.mov", {64, 112, 15, false});
    auto composition = longComposition(folder / "recording.mov");
    auto session = ExportSession::create(composition, ExportPreset::highestQuality);
    session->setOutputURL(folder / "movie.mp4");
    // The caller may change its composition once the export runs on its own copy.
    std::promise<void> done;
    session->exportAsynchronously([&] { done.set_value(); });
    while (session->progress() == 0.0f && session->status() != ExportStatus::failed) {
        std::this_thread::yield();
    }
    // Mid-way, the movie is only in a hidden file beside its place.
    EXPECT_FALSE(fs::exists(folder / "movie.mp4"));
    EXPECT_EQ(folder.names().size(), 2u);
    composition->addTrack(MediaType::audio);
    std::thread([&] { session->cancelExport(); }).join();
    done.get_future().wait();
    EXPECT_EQ(session->status(), ExportStatus::cancelled) << session->error().value_or("");
    EXPECT_FALSE(session->error());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"recording.mov"});
}

TEST(MovieExportThreads, SessionDroppedByItsOwnCompletionEndsCleanly) {
    ScratchFolder folder;
    writeRecording(folder / "recording.mov", {64, 112, 15, true});
    std::promise<void> done;
    {
        auto session = ExportSession::create(MediaAsset::open(folder / "recording.mov"), ExportPreset::appleM4A);
        session->setOutputURL(folder / "sound.m4a");
        session->exportAsynchronously([&done] { done.set_value(); });
    }
    // The last owner is now the export's own thread.
    done.get_future().wait();
    SUCCEED();
}

}  // namespace
}  // namespace zanvio
