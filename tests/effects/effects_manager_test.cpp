/*
 * Writes small property lists into a temporary folder, loads them with EffectsManager and checks
 * the records, the loose and exact lookups and the handling of broken files. Those tests fix the
 * core count with a ScopedOsEnvironment before loading, because it decides whether overlay filters
 * are listed. The later tests need no folder: they run static functions over known ids, machine
 * names and class names, and the last one loads the shared bundled catalogue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/os.h"
#include "effects/effects_manager.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

class EffectsManagerTest : public ::testing::Test {
protected:
    // The process id and the test name make the folder unique, so parallel runs don't overwrite or
    // remove each other's files. The running test is known only while it executes, so this can't
    // move to suite-wide setup.
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("zanvio-catalogue-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Every call rewrites the same Filters.plist. The temporary stream closes at the end of its
    // statement, so the file is complete before the path is returned.
    fs::path write(const std::string& body) {
        const fs::path path = folder_ / "Filters.plist";
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" << body
                            << "</plist>\n";
        return path;
    }

    static std::string entry(const std::string& id, const std::string& name, const std::string& extra = "") {
        return "<dict><key>ID</key>" + id + "<key>name</key><string>" + name + "</string>" + extra + "</dict>";
    }

    OsEnvironment environment(int cores, const std::string& machine = "x86_64") const {
        return OsEnvironment{folder_ / "home", folder_, machine, cores};
    }

    fs::path folder_;
};

// The entries carry the special cases: distortion 7 has its number as a string and a class that
// doesn't exist, filters 3 and 13 are overlay videos while 2 isn't, and the second sound has no
// class name at all.
const std::string kSmallCatalogue =
    "<dict><key>Distortions</key><array>"
    "<dict><key>ID</key><integer>4</integer><key>className</key><string>MugSwirlEffect</string>"
    "<key>name</key><string>Swirl</string></dict>"
    "<dict><key>ID</key><string>7</string><key>className</key><string>NoSuchClass</string>"
    "<key>name</key><string>Ghost</string></dict>"
    "</array><key>Filters</key><array>"
    "<dict><key>ID</key><integer>2</integer><key>name</key><string>Blue</string></dict>"
    "<dict><key>ID</key><integer>3</integer><key>name</key><string>Burn</string></dict>"
    "<dict><key>ID</key><integer>13</integer><key>name</key><string>Static</string></dict>"
    "</array><key>SoundEffects</key><array>"
    "<dict><key>className</key><string>AudioEffect</string><key>name</key><string>Normal</string></dict>"
    "<dict><key>name</key><string>Cave</string></dict>"
    "<dict><key>className</key><string>NotAVoiceClass</string><key>name</key><string>Robot</string></dict>"
    "</array></dict>";

TEST_F(EffectsManagerTest, LoadsRecordsAndLooksThemUpLooselyOrExactly) {
    ScopedOsEnvironment os(environment(2));
    const EffectsManager catalogue(write(kSmallCatalogue));
    ASSERT_EQ(catalogue.distortions().size(), 2u);
    EXPECT_EQ(catalogue.distortions()[1]->Id, 7) << "a numeric string is read as an integer";
    EXPECT_EQ(catalogue.distortionByID(7)->name, "Ghost");
    // A loose lookup that finds no match falls back to the first entry: 99 gives Swirl and, for
    // filters, -5 gives Blue.
    EXPECT_EQ(catalogue.distortionByID(99)->name, "Swirl");
    EXPECT_EQ(catalogue.filterByID(13)->name, "Static");
    EXPECT_EQ(catalogue.filterByID(-5)->name, "Blue");
    EXPECT_EQ(catalogue.findFilter(13)->name, "Static");
    EXPECT_EQ(catalogue.findFilter(-5), nullptr) << "an exact lookup never hands out another entry";
    EXPECT_EQ(catalogue.findDistortionOfClass("MugSwirlEffect")->name, "Swirl");
    EXPECT_EQ(catalogue.findDistortionOfClass("MugNoSuchEffect"), nullptr);

    ASSERT_EQ(catalogue.audioEffects().size(), 3u);
    // Position 0 exists but yields no record, and 3 is one past the last of the three.
    EXPECT_EQ(catalogue.audioEffectByID(0), nullptr);
    EXPECT_EQ(catalogue.audioEffectByID(1)->name, "Cave") << "the number is a position";
    EXPECT_EQ(catalogue.audioEffectByID(3), nullptr);
    EXPECT_EQ(catalogue.audioEffects()[2]->name, "Robot") << "an unknown class still yields a plain record";
}

TEST_F(EffectsManagerTest, SingleCoreDevicesListNoOverlayVideos) {
    const fs::path file = write(kSmallCatalogue);
    {
        ScopedOsEnvironment os(environment(2));
        EXPECT_EQ(EffectsManager(file).filters().size(), 3u);
    }
    // The same file now loses filters 3 and 13, leaving only 2, so the cut comes from the core
    // count at load.
    ScopedOsEnvironment os(environment(1));
    const EffectsManager catalogue(file);
    ASSERT_EQ(catalogue.filters().size(), 1u);
    EXPECT_EQ(catalogue.filters()[0]->Id, 2);
}

TEST_F(EffectsManagerTest, BrokenResourcesGiveEmptyLists) {
    ScopedOsEnvironment os(environment(2));
    // Whether the file itself is unreadable as a catalogue (said in the load error, with its path).
    const std::pair<std::string, bool> broken[] = {
        {"", true},
        {"<dict><key>Distortions</key><array><dict>", true},  // cut short
        {"<array><integer>1</integer></array>", true},         // root is not a dictionary
        {"<dict><key>Filters</key><string>none</string></dict>", false},
    };
    // The flag separates a file that can't be read from one that is read but holds the wrong type:
    // Filters as a string gives no error, just an empty list.
    for (const auto& [body, unreadable] : broken) {
        SCOPED_TRACE(body);
        const EffectsManager catalogue(write(body));
        EXPECT_EQ(catalogue.loadError().has_value(), unreadable);
        if (unreadable) {
            EXPECT_NE(catalogue.loadError()->find(folder_.string()), std::string::npos) << *catalogue.loadError();
        }
        EXPECT_TRUE(catalogue.distortions().empty());
        EXPECT_TRUE(catalogue.filters().empty());
        EXPECT_TRUE(catalogue.audioEffects().empty());
        EXPECT_EQ(catalogue.distortionByID(1), nullptr);
    }
    EXPECT_TRUE(EffectsManager(folder_ / "missing.plist").filters().empty());
    // The explicit length keeps the zero byte in the middle; without it the string would end after
    // the first ten bytes.
    std::ofstream(folder_ / "binary.plist") << std::string("bplist00\xff\xff\x00\x01garbage", 20);
    EXPECT_TRUE(EffectsManager(folder_ / "binary.plist").filters().empty());
}

TEST(EffectsManagerTables, OverlayVideosAndSounds) {
    for (int id = -1; id <= 25; ++id) {
        const bool overlay = id == 3 || id == 6 || (id >= 13 && id <= 21);
        EXPECT_EQ(EffectsManager::filterIsVideoOverlay(id), overlay) << id;
    }
    FilterWrapper filter;
    // An empty string stands for no location. 13 and 14 are overlay videos without a sound, so
    // being an overlay isn't enough to have one.
    for (const auto& [id, sound] : std::vector<std::pair<int, std::string>>{
             {3, "03_multiply.m4a"}, {15, "15_chromakey.m4a"}, {21, "21_chromakey.m4a"}, {13, ""}, {14, ""}, {2, ""}}) {
        filter.Id = id;
        const auto location = EffectsManager::soundURLForFilter(filter);
        EXPECT_EQ(location ? location->filename().string() : "", sound) << id;
    }
}

TEST(EffectsManagerTables, AssetNamesForThisDevice) {
    struct Case {
        const char* machine;
        const char* name;
        bool thumb;
        const char* expected;
    };
    // In these cases _lq goes to .mov names only, and a thumbnail request adds _thumb before the
    // extension without it: on iPhone4,1 15_chromakey.jpg becomes 15_chromakey_thumb.jpg. By first
    // digit, iPhone5,2 keeps the full file while iPhone12,1 reads as 1 and doesn't.
    const Case cases[] = {
        {"iPhone4,1", "13_screen.mov", false, "13_screen_lq.mov"},
        {"iPod7,1", "13_screen.mov", false, "13_screen_lq.mov"},
        {"iPhone12,1", "13_screen.mov", false, "13_screen_lq.mov"},  // only the first digit counts
        {"iPhoneX", "13_screen.mov", false, "13_screen_lq.mov"},      // a non-digit reads as 0
        {"iPhone5,2", "13_screen.mov", false, "13_screen.mov"},
        {"iPad4,1", "13_screen.mov", false, "13_screen.mov"},
        {"x86_64", "13_screen.mov", false, "13_screen.mov"},
        {"iPhone4,1", "07_screen.png", false, "07_screen.png"},
        {"iPhone4,1", "15_chromakey.jpg", true, "15_chromakey_thumb.jpg"},
        {"x86_64", "06_hardlight.mov", true, "06_hardlight_thumb.mov"},
    };
    for (const auto& testCase : cases) {
        ScopedOsEnvironment os(OsEnvironment{"", "", testCase.machine, 2});
        EXPECT_EQ(EffectsManager::filenameWithThumbSuffix(testCase.name, testCase.thumb), testCase.expected)
            << testCase.machine << " " << testCase.name;
    }
}

TEST(EffectsManagerClasses, NamesThatNameNoFilterClassGiveNothing) {
    Distortion record;
    record.className = "MugBigNoseEffect";
    // A name that does give a filter comes first, so the nulls below can't come from a lookup that
    // always fails.
    EXPECT_NE(EffectsManager::getGPUFilterClassInstance(record), nullptr);
    for (const char* name : {"", "NoSuchClass", "AudioEffect", "ShaderFilter"}) {
        record.className = name;
        EXPECT_EQ(EffectsManager::getGPUFilterClassInstance(record), nullptr) << name;
    }
}

TEST(EffectsManagerShared, TheBundledCatalogueLoadsOnce) {
    EffectsManager& first = EffectsManager::instance();
    EXPECT_EQ(&first, &EffectsManager::instance());
    // Without this an empty catalogue would pass the loop below without a single check.
    ASSERT_FALSE(first.distortions().empty());
    ASSERT_GE(first.filters().size(), 22u);
    ASSERT_EQ(first.audioEffects().size(), 12u);
    EXPECT_EQ(first.audioEffects().front()->name, "Normal");
    for (const auto& distortion : first.distortions()) {
        EXPECT_NE(EffectsManager::getGPUFilterClassInstance(*distortion), nullptr) << distortion->className;
    }
}

}  // namespace
}  // namespace zanvio
