/*
 * Runs userDirsVideosFolder over sample texts of the desktop's folder settings, with a fixed home
 * of /home/ann, and compares the path it finds. No file is read: the text is passed in directly.
 */
#include <gtest/gtest.h>

#include "base/os.h"

namespace zanvio {
namespace {

TEST(UserVideosFolder, ReadsTheDesktopsUserDirsFile) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // An empty path means no usable folder, which includes the home itself, relative paths and an
    // unclosed quote. Of two assignments the later wins, quotes are optional, and a carriage
    // return at the line's end is dropped.
    const Case cases[] = {
        {"XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", "/home/ann/Videos"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_VIDEOS_DIR=\"$HOME/Filme\"\n",
         "/home/ann/Filme"},
        {"XDG_VIDEOS_DIR=\"/media/store/My \\\"Clips\\\"\"", "/media/store/My \"Clips\""},
        {"XDG_VIDEOS_DIR=\"$HOME/Old\"\nXDG_VIDEOS_DIR=\"$HOME/New\"\n", "/home/ann/New"},
        {"XDG_VIDEOS_DIR=/srv/videos\r\n", "/srv/videos"},
        {"# XDG_VIDEOS_DIR=\"$HOME/Commented\"\n", ""},
        {"XDG_VIDEOS_DIR=\"$HOME/\"\n", ""},
        {"XDG_VIDEOS_DIR=\"$HOME\"\n", ""},
        {"XDG_VIDEOS_DIR=\"relative/videos\"\n", ""},
        {"XDG_VIDEOS_DIR=\"$HOME/Unterminated\n", ""},
        {"", ""},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(OperatingSystem::userDirsVideosFolder(testCase.text, "/home/ann"),
                  std::filesystem::path(testCase.expected));
    }
}

}  // namespace
}  // namespace zanvio
