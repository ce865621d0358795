/*
 * Tries each way of opening a media file against paths that are not plain files, and checks that
 * the error names both the path and the reason. Two tables list the openings, one for reading and
 * one for writing, as functions that throw when they fail. A helper turns the outcome into text,
 * so every opening can be held against every path in the same loops. The fixture sets up a real
 * sound file, a folder and a named pipe for them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "media/audio_file_reader.h"
#include "media/audio_file_writer.h"
#include "media/ffmpeg.h"
#include "media/media_asset.h"
#include "media/movie_decoder.h"
#include "tests/media/media_test_support.h"

namespace zanvio {
namespace {

using namespace media_test;

using Opening = std::function<void(const fs::path&)>;

// Every way a named file reaches the media libraries, for reading or for writing.
const std::vector<std::pair<const char*, Opening>>& readers() {
    // Built on first use and then shared by later calls.
    static const std::vector<std::pair<const char*, Opening>> all = {
        {"picture", [](const fs::path& path) { loadPicture(path); }},
        {"sound", [](const fs::path& path) { AudioFileReader reader(path); }},
        {"movie", [](const fs::path& path) { MovieDecoder decoder(path); }},
        {"asset",
         [](const fs::path& path) {
             // An asset keeps its failure to itself instead of throwing, so it is thrown here to
             // behave like the other entries.
             if (const MediaAsset asset(path); !asset.isReadable()) {
                 throw MediaError(asset.loadError());
             }
         }},
    };
    return all;
}

const std::vector<std::pair<const char*, Opening>>& writers() {
    // Making the sound and movie writers is enough to open the path; they are dropped at once
    // without being given any samples.
    static const std::vector<std::pair<const char*, Opening>> all = {
        {"sound", [](const fs::path& path) { AudioFileWriter(path, AudioFileSettings{AudioCodec::aac, 44100, 1, 0}); }},
        {"movie", [](const fs::path& path) { MediaEncoder(path, std::nullopt, AudioTrackSettings{44100, 1, 96000}); }},
        {"picture", [](const fs::path& path) { writePng(filled(2, 2, early()), path); }},
    };
    return all;
}

// The error's text, or a note that there was none.
std::string refusal(const Opening& open, const fs::path& path) {
    try {
        open(path);
    } catch (const std::exception& error) {
        return error.what();
    }
    // Contains none of the expected reasons, so a path that was wrongly accepted fails the reader
    // and writer checks with a readable message.
    return "(opened)";
}

class PlainFiles : public ::testing::Test {
protected:
    PlainFiles() {
        // The protocol names below wrap this real, readable tone, so they cannot be turned down
        // merely because their target is missing.
        writeSound(tone_, 440.0, 44100, 1, 0.1);
        fs::create_directory(folder_ / "folder");
        // A constructor cannot use the ASSERT forms, which return from the function.
        EXPECT_EQ(::mkfifo(pipe_.c_str(), 0600), 0);
    }

    // Has to stay ahead of the two paths, which are built from it in order of declaration.
    ScratchFolder folder_;
    const fs::path tone_ = folder_ / "tone.m4a";
    const fs::path pipe_ = folder_ / "pipe.m4a";
};

// A named pipe would wait for a writer, a device never ends, and a protocol name reads whatever
// it names: each is refused at once with one line naming it.
TEST_F(PlainFiles, ReadersTakeOnlyRegularFilesByTheirPaths) {
    const std::string tone = tone_.string();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {pipe_.string(), "is a named pipe, not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
        {(folder_ / "folder").string(), "is a folder, not a regular file"},
        {"concat:" + tone + "|" + tone, "reads as a protocol"},
        {"subfile,,start,0,end,100,,:" + tone, "reads as a protocol"},
        {"pipe:0", "reads as a protocol"},
        {"http://127.0.0.1:9/tone.m4a", "reads as a protocol"},
        {"file:" + tone, "reads as a protocol"},
    };
    for (const auto& [label, open] : readers()) {
        // The whole name as given must be in the message, including the protocol part, not just
        // the file it leads to.
        for (const auto& [name, reason] : cases) {
            const std::string error = refusal(open, name);
            EXPECT_NE(error.find(name), std::string::npos) << label << ": " << error;
            EXPECT_NE(error.find(reason), std::string::npos) << label << ": " << error;
        }
    }
}

// The full path begins with the folder, so the text before the colon is no protocol name, although
// the file name alone would read as one.
TEST_F(PlainFiles, AColonInAFileNameIsFineWithinAPath) {
    const fs::path named = folder_ / "concat:tone.m4a";
    fs::copy_file(tone_, named);
    // The tone's own rate shows that the copy was really read.
    EXPECT_EQ(AudioFileReader(named).processingFormat().sampleRate, 44100.0);
    // Files a container names inside it are held to plain files too.
    EXPECT_STREQ(ffmpeg::openInput(named.string())->protocol_whitelist, "file");
}

TEST_F(PlainFiles, WritersReplaceOnlyRegularFilesOrMakeMissingOnes) {
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {pipe_, "is a named pipe, not a regular file"},
        {"/dev/null", "is a device, not a regular file"},
        {folder_ / "folder", "is a folder, not a regular file"},
    };
    for (const auto& [label, open] : writers()) {
        for (const auto& [path, reason] : cases) {
            const std::string error = refusal(open, path);
            // Path and reason must stand together in the message, a stricter check than the one
            // for reading.
            EXPECT_NE(error.find(path.string() + " " + reason), std::string::npos) << label << ": " << error;
        }
        // The label keeps the new names apart, so each writer meets a path that does not exist
        // yet.
        EXPECT_EQ(refusal(open, folder_ / (std::string(label) + "-new.m4a")), "(opened)") << label;
    }
    // After all the refusals the targets are still what they were: nothing was replaced, and
    // nothing was written into the folder.
    EXPECT_TRUE(fs::is_fifo(pipe_));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
}

}  // namespace
}  // namespace zanvio
