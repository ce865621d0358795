/*
 * Checks how the catalogue's distortions, filters and voices become selection lists, and which
 * entries start out selected. The fixture writes a small property list, loads it into an
 * EffectsManager and passes that to buildSelectionLists with a class registry of its own. That
 * keeps the outcome independent of the shipped classes. The last test runs the shipped catalogue
 * with the default registry instead.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "base/os.h"
#include "effects/effects_manager.h"
#include "effects/selection_lists.h"
#include "gpu/shader_filter.h"
#include "tests/support/movie_fixture.h"

namespace zanvio {
namespace {

std::string entry(const std::string& fields) {
    return "<dict>" + fields + "</dict>";
}

// Uses the class name as the display name too, as these tests look only at the ID and the class.
std::string distortionEntry(int id, const std::string& className) {
    return entry("<key>ID</key><integer>" + std::to_string(id) + "</integer><key>className</key><string>" + className +
                 "</string><key>name</key><string>" + className + "</string>");
}

class SelectionList : public ::testing::Test {
protected:
    SelectionList() {
        // Builds a small class tree: PlainEffect derives from NormalEffect, while MugWarpEffect
        // hangs directly under ShaderFilter. That lets a test tell being normal by descent from
        // being normal by name.
        classes_.add("ShaderFilter", "", nullptr);
        classes_.add<ShaderFilter>("NormalEffect", "ShaderFilter");
        classes_.add<ShaderFilter>("PlainEffect", "NormalEffect");
        classes_.add<ShaderFilter>("MugWarpEffect", "ShaderFilter");
    }

    EffectsManager catalogue(const std::string& distortions, const std::string& voices) const {
        const auto path = folder_.path() / "Filters.plist";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the EffectsManager below reads it. Another call in the same test would
        // overwrite the file.
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                            << "<key>Distortions</key><array>" << distortions << "</array>"
                            << "<key>Filters</key><array>"
                            << entry("<key>ID</key><integer>0</integer><key>name</key><string>None</string>")
                            << entry("<key>ID</key><integer>13</integer><key>name</key><string>Storm</string>")
                            << "</array><key>SoundEffects</key><array>" << voices << "</array></dict></plist>\n";
        return EffectsManager(path);
    }

    testing::TemporaryFolder folder_;
    ClassRegistry classes_;
};

TEST_F(SelectionList, WrapsEveryEntryAndPreselectsTheNormalOnes) {
    ScopedOsEnvironment environment(OsEnvironment{folder_.path() / "home", folder_.path(), "iPad4,1", 2});
    const std::string voice = "<key>name</key><string>";
    const auto lists = buildSelectionLists(
        catalogue(distortionEntry(4, "MugWarpEffect") + distortionEntry(8, "MugNoSuchEffect") + distortionEntry(9, "PlainEffect"),
                  entry(voice + "Chipmunk</string>") + entry(voice + "NORMAL</string>") + entry(voice + "Robot</string>")),
        classes_);

    ASSERT_EQ(lists.arrDistortion.size(), 3u);
    EXPECT_EQ(lists.arrDistortion[0]->isSelected, false);
    EXPECT_NE(lists.arrDistortion[0]->objEffectFilter, nullptr);
    EXPECT_EQ(lists.arrDistortion[1]->distortion->Id, 8) << "a class that does not exist is still listed";
    EXPECT_EQ(lists.arrDistortion[1]->isSelected, false);
    EXPECT_EQ(lists.arrDistortion[1]->objEffectFilter, nullptr);
    EXPECT_EQ(lists.arrDistortion[2]->isSelected, true) << "derives from NormalEffect";

    ASSERT_EQ(lists.arrEffect.size(), 2u);
    // Filters have no preselection, not even the one named None with ID 0.
    for (const auto& effect : lists.arrEffect) {
        EXPECT_EQ(effect->isSelected, false);
    }
    EXPECT_EQ(lists.arrEffect[1]->effect->Id, 13);

    ASSERT_EQ(lists.arrAudio.size(), 3u);
    // Voices carry no ID in the catalogue, so they are numbered by position from 1. Only the
    // second is selected, which shows that NORMAL matches regardless of case.
    for (int64_t position = 1; position <= 3; ++position) {
        const auto& voiceEntry = lists.arrAudio[static_cast<size_t>(position - 1)];
        EXPECT_EQ(voiceEntry->id, position);
        EXPECT_EQ(voiceEntry->isSelected, position == 2) << voiceEntry->audio->name;
    }
}

// The whole name has to match, so Normalish does not count as normal, and an entry without a name
// must still be listed without being selected. No other voice is chosen in their place.
TEST_F(SelectionList, WithoutANormalVoiceNoneIsPreselected) {
    ScopedOsEnvironment environment(OsEnvironment{folder_.path() / "home", folder_.path(), "iPad4,1", 2});
    const auto lists = buildSelectionLists(
        catalogue(distortionEntry(1, "MugWarpEffect"), entry("<key>name</key><string>Normalish</string>") + entry("")), classes_);
    ASSERT_EQ(lists.arrAudio.size(), 2u);
    EXPECT_EQ(lists.arrAudio[0]->isSelected, false);
    EXPECT_EQ(lists.arrAudio[1]->isSelected, false) << "a voice without a name";
}

TEST(SelectionListShipped, TheShippedCatalogueStartsWithOneDistortionAndOneVoiceSelected) {
    const auto lists = buildSelectionLists(EffectsManager::instance());
    const auto selected = [](const auto& list) {
        return std::count_if(list.begin(), list.end(), [](const auto& item) { return item->isSelected == true; });
    };
    EXPECT_EQ(selected(lists.arrDistortion), 1);
    EXPECT_EQ(selected(lists.arrEffect), 0);
    // Asserted rather than expected, because the next lines read the front of the voice list and
    // an empty list has no front.
    ASSERT_EQ(selected(lists.arrAudio), 1);
    EXPECT_EQ(lists.arrAudio.front()->audio->name, "Normal");
    EXPECT_EQ(lists.arrAudio.front()->isSelected, true);
}

}  // namespace
}  // namespace zanvio
