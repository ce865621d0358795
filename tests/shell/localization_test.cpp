/*
 * Checks how texts are found for a language: a text comes from that language's table, then from
 * the English one, and at last the key itself is shown. The first tests write small property lists
 * into a temporary folder and build a Localizer on it, so that each expected text can be traced to
 * a line here. The next group chooses the language from locale variables, passed as values or set
 * in the environment. The LocalizationProcess tests use the process-wide functions, whose state
 * outlives a test, so they depend on the order in which guards are made and destroyed. The last
 * group reads the tables shipped in the resources folder and compares them with each other and
 * with the filter catalogue.
 */
#include "shell/localization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>

#include "base/os.h"
#include "base/property_list.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// Replaces the whole table of one language. The folder is made first because an ofstream does not
// create directories, and the stream is a temporary, so the file is closed before the function
// returns and can be read at once.
void writeTable(const fs::path& folder, const std::string& language, const std::string& members) {
    fs::create_directories(folder);
    std::ofstream(StringTable::file(folder, language))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << members << "</dict></plist>\n";
}

// Neither part is escaped, so a key or text holding & or < would make the table invalid XML.
std::string member(const std::string& key, const std::string& text) {
    return "<key>" + key + "</key><string>" + text + "</string>";
}

// Sets or clears one environment variable for the lifetime of the object.
class ScopedVariable {
public:
    // A null value removes the variable, while an empty string sets it to empty. The name is kept
    // as a pointer, so it has to outlive the object, as the string literals used here do.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string because the pointer from getenv may become invalid once setenv
            // or unsetenv runs.
            saved_ = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Guards in one scope are destroyed in reverse order, so two of them on the same variable
    // would still end at the first value.
    ~ScopedVariable() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            // A variable that was absent is removed again, as code can tell an absent variable
            // from an empty one.
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, at the end of its own lifetime.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    // Stays empty when the variable was not set before.
    std::optional<std::string> saved_;
};

// A German table with gaps that English fills, and an English one with gaps of its own.
class LocalizationTables : public ::testing::Test {
protected:
    // Runs again for each test, as gtest builds a new fixture every time, so a test may overwrite
    // or remove these tables freely.
    LocalizationTables() {
        // KBlank is empty and KNumber is an integer, the two kinds of unusable entry. KEnglishOnly
        // and Chipmunk are left out altogether.
        writeTable(folder_.path(), "de",
                   member("KHello", "Hallo") + member("KBlank", "") + "<key>KNumber</key><integer>7</integer>" +
                       member("Bug", "Käfer") + member("TV", "Fernseher") + member("Cave", "Höhle"));
        // Has a usable text for each German gap, but none for TV or Cave. KLetsStart and KMissing
        // are in neither table, so they test the last fallback.
        writeTable(folder_.path(), "en",
                   member("KHello", "Hello") + member("KBlank", "Not blank") + member("KNumber", "Seven") +
                       member("KEnglishOnly", "Only in English") + member("Bug", "Bug") + member("Chipmunk", "Chippy"));
    }

    testing::TemporaryFolder folder_;
};

TEST_F(LocalizationTables, FallsBackFromTheLanguageToEnglishToTheKey) {
    Localizer german(folder_.path(), "de");
    EXPECT_EQ(german.text("KHello"), "Hallo");
    // The German table lacks this key, so the English text is the answer.
    EXPECT_EQ(german.text("KEnglishOnly"), "Only in English");
    // An empty text or one that is not a text counts as missing.
    EXPECT_EQ(german.text("KBlank"), "Not blank");
    // The German integer 7 is not turned into the text "7"; the lookup goes on to the English
    // table.
    EXPECT_EQ(german.text("KNumber"), "Seven");
    // In neither table, so the key comes back unchanged. The empty key below follows the same
    // path.
    EXPECT_EQ(german.text("KLetsStart"), "KLetsStart");
    EXPECT_EQ(german.text(""), "");

    // With English as the chosen language there is no further table to try, so a gap leads
    // straight to the key.
    Localizer english(folder_.path(), "en");
    EXPECT_EQ(english.text("KHello"), "Hello");
    EXPECT_EQ(english.text("KLetsStart"), "KLetsStart");
}

// An unreadable German table must act like an empty one: the English table is still intact, so
// KHello gives "Hello" and not its key.
TEST_F(LocalizationTables, BrokenOrMissingTablesFallBackWithoutFailing) {
    // The middle case is well-formed XML and a valid property list, but its root is an array and
    // so has no keys to look up.
    const std::vector<std::pair<std::string, std::string>> brokenGerman{
        {"not a property list", "this is not XML {"},
        {"an array at the root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>Hallo</string></array></plist>"},
        {"an empty file", ""},
    };
    for (const auto& [what, bytes] : brokenGerman) {
        SCOPED_TRACE(what);
        // Overwrites the table from the fixture. The temporary stream closes at the end of the
        // statement, before the Localizer below can read the file.
        std::ofstream(StringTable::file(folder_.path(), "de"), std::ios::trunc) << bytes;
        // Built anew in each round, because a Localizer goes on giving the texts it has already
        // found.
        Localizer german(folder_.path(), "de");
        EXPECT_EQ(german.text("KHello"), "Hello");
        EXPECT_EQ(german.text("KMissing"), "KMissing");
    }

    // This folder does not exist, so the English table is missing too and only the key is left.
    Localizer nowhere(folder_.path() / "absent", "de");
    EXPECT_EQ(nowhere.text("KHello"), "KHello");
}

// A name is first matched against its own list, and the spelling in that list is then the key of
// the text: "BUG" matches "Bug", whose German text is "Käfer". A name that is not in the list
// comes back as it was given, so voiceName leaves "BUG" alone although the table has a text for
// "Bug".
TEST_F(LocalizationTables, DisplayNamesMatchTheirListIgnoringCase) {
    Localizer german(folder_.path(), "de");
    using Lookup = std::string (Localizer::*)(const std::string&);
    // The lookup is a pointer to a member function, so one table of cases can cover distortions,
    // filters and voices.
    struct Case {
        const char* what;
        Lookup lookup;
        std::string name;
        std::string shown;
    };
    const std::vector<Case> cases{
        {"capitals", &Localizer::distortionName, "BUG", "Käfer"},
        {"small letters", &Localizer::distortionName, "bug", "Käfer"},
        {"list spelling", &Localizer::distortionName, "Bug", "Käfer"},
        {"not an entry", &Localizer::distortionName, "Bugs", "Bugs"},
        {"entry of another list", &Localizer::voiceName, "BUG", "BUG"},
        {"filter", &Localizer::filterName, "tv", "Fernseher"},
        {"voice", &Localizer::voiceName, "cAvE", "Höhle"},
        {"English fills the gap", &Localizer::voiceName, "CHIPMUNK", "Chippy"},
        // With no text at all the name is shown as the list spells it.
        {"no text anywhere", &Localizer::filterName, "LIGHTNING", "Lightning"},
        {"empty name", &Localizer::voiceName, "", ""},
        {"name with spaces", &Localizer::distortionName, "Fish Face", "Fish Face"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // The inner parentheses are needed because a call binds more tightly than the .* operator.
        EXPECT_EQ((german.*testCase.lookup)(testCase.name), testCase.shown);
    }
}

TEST_F(LocalizationTables, KeepsTheFirstTextOfEveryKey) {
    Localizer german(folder_.path(), "de");
    // This lookup has to come before the files change, as it is what fixes the German text. An
    // assertion stops the test if the starting point is already wrong.
    ASSERT_EQ(german.text("KHello"), "Hallo");

    // Replaces the German table and removes the English one, so a Localizer that read the disk
    // again would give "Servus" and the bare key.
    writeTable(folder_.path(), "de", member("KHello", "Servus") + member("KLater", "Später"));
    fs::remove(StringTable::file(folder_.path(), "en"));
    EXPECT_EQ(german.text("KHello"), "Hallo");
    // Asked for the first time after the English file has gone, so the English table must already
    // have been in memory.
    EXPECT_EQ(german.text("KEnglishOnly"), "Only in English");
}

// Six threads share one Localizer that has answered nothing yet, so their first lookups can
// overlap. Each thread must see the same five texts, whichever comes first.
TEST_F(LocalizationTables, ConcurrentFirstLookupsAgree) {
    Localizer german(folder_.path(), "de");
    const std::vector<std::string> keys{"KHello", "KEnglishOnly", "KBlank", "KMissing", "Bug"};
    // Sized before the threads start and not resized afterwards, since each thread holds a
    // reference to one of its elements.
    std::vector<std::vector<std::string>> seen(6);
    std::vector<std::thread> threads;
    for (auto& texts : seen) {
        // Capturing texts by reference binds to the element of seen, not to the loop variable, so
        // it stays valid after the round ends. Each thread writes to its own vector and needs no
        // lock.
        threads.emplace_back([&german, &keys, &texts] {
            for (const auto& key : keys) {
                texts.push_back(german.text(key));
            }
        });
    }
    for (auto& thread : threads) {
        // The results may be read only after each thread has been joined.
        thread.join();
    }
    // In the order of keys, as each thread appends its texts in that order.
    const std::vector<std::string> expected{"Hallo", "Only in English", "Not blank", "KMissing", "Käfer"};
    for (const auto& texts : seen) {
        EXPECT_EQ(texts, expected);
    }
}

// The four variables stand in their order of precedence, followed by the language expected. An
// empty string counts as not set, so the next variable is asked.
struct LanguageCase {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* chosen;
};

// English and German tables, no French.
class LanguageFolder {
protected:
    // A plain class rather than a fixture, so that both fixtures below can share it without
    // inheriting from testing::Test twice.
    LanguageFolder() {
        writeTable(folder_.path(), "en", member("KHello", "Hello"));
        writeTable(folder_.path(), "de", member("KHello", "Hallo"));
    }

    testing::TemporaryFolder folder_;
};

// Two fixtures are needed because a test that uses GetParam must be a TEST_P, while the
// environment test has no parameter.
class LocalizationLanguage : public ::testing::TestWithParam<LanguageCase>, protected LanguageFolder {};
class LocalizationEnvironment : public ::testing::Test, protected LanguageFolder {};

TEST_P(LocalizationLanguage, ComesFromTheFirstLocaleVariableSet) {
    const auto& values = GetParam();
    // The variables are passed as values, so these cases do not depend on the environment the
    // tests run in.
    const LocaleVariables variables{values.language, values.lcAll, values.lcMessages, values.lang};
    EXPECT_EQ(Localizer::chooseLanguage(variables, folder_.path()), values.chosen);
}

// Only the language part of a value counts, in any case: "DE-ch" gives "de". The first variable
// set decides even when it leads to English: LC_ALL "C" hides a German LC_MESSAGES, and LANGUAGE
// "fr:it", which has no table, does not pass on to a German LANG. Empty entries of a list are
// skipped, so "fr_FR:::de_DE" gives "de". The last row shows LANGUAGE winning over LC_ALL "C",
// which differs from gettext.
INSTANTIATE_TEST_SUITE_P(
    Values, LocalizationLanguage,
    ::testing::Values(LanguageCase{"", "", "", "de_DE.UTF-8", "de"}, LanguageCase{"", "", "", "de", "de"},
                      LanguageCase{"", "", "", "de_AT@euro", "de"}, LanguageCase{"", "", "", "DE-ch", "de"},
                      LanguageCase{"", "", "", "en_GB.UTF-8", "en"}, LanguageCase{"", "", "", "", "en"},
                      LanguageCase{"", "", "", "C", "en"}, LanguageCase{"", "", "", "POSIX", "en"},
                      LanguageCase{"", "", "", "C.UTF-8", "en"},
                      LanguageCase{"", "", "", "fr_FR.UTF-8", "en"},  // no table
                      // Values that would reach outside the strings folder name no language.
                      LanguageCase{"", "", "", "../de", "en"}, LanguageCase{"", "", "", "de/../../etc/passwd", "en"},
                      LanguageCase{"", "en_US.UTF-8", "", "de_DE.UTF-8", "en"},
                      LanguageCase{"", "", "de_CH.UTF-8", "en_US.UTF-8", "de"},
                      LanguageCase{"", "C", "de_DE.UTF-8", "de_DE.UTF-8", "en"},
                      // A LANGUAGE list gives its first language that has a table.
                      LanguageCase{"fr:de:en", "", "", "en_US.UTF-8", "de"},
                      LanguageCase{"fr_FR:::de_DE", "", "", "", "de"}, LanguageCase{"fr:it", "", "", "de_DE.UTF-8", "en"},
                      LanguageCase{"de", "C", "", "", "de"}));

TEST_F(LocalizationEnvironment, ChoosesTheLanguageWhenNoneIsGiven) {
    // LANGUAGE and LC_ALL come before LC_MESSAGES, so values from the machine running the test
    // would otherwise decide the result.
    ScopedVariable language("LANGUAGE", nullptr);
    ScopedVariable all("LC_ALL", nullptr);
    ScopedVariable messages("LC_MESSAGES", "de_DE.UTF-8");
    ScopedVariable lang("LANG", "en_US.UTF-8");
    // Built after the variables are set, as without a language argument the choice comes from the
    // environment.
    Localizer localizer(folder_.path());
    EXPECT_EQ(localizer.language(), "de");
    EXPECT_EQ(localizer.text("KHello"), "Hallo");
}

TEST(LocalizationProcess, KeepsItsTextsWhenTheLanguageOrBundleChanges) {
    // These first lookups settle the process-wide texts before anything is changed. The test
    // compares with whatever they return, so it holds in any language.
    const std::string before = localized("KLetsStart");
    const std::string bugBefore = localizedDistortionName("BUG");

    testing::TemporaryFolder other;
    // Each language that could be chosen gets the text "Changed", so a reload would show up
    // whichever table it used.
    for (const char* language : {"en", "de", "fr"}) {
        writeTable(other.path() / "strings", language, member("KLetsStart", "Changed") + member("Bug", "Changed"));
    }
    // Starts from the current environment, so that nothing but the resources folder differs.
    OsEnvironment environment = OperatingSystem::environment();
    environment.resources = other.path();
    // Declared after the temporary folder and so destroyed before it, which means the folder
    // outlives the guard that points to it.
    ScopedOsEnvironment bundle(environment);
    ScopedVariable language("LANGUAGE", "fr");
    ScopedVariable all("LC_ALL", "fr_FR.UTF-8");

    EXPECT_EQ(localized("KLetsStart"), before);
    EXPECT_EQ(localizedDistortionName("BUG"), bugBefore);
    EXPECT_EQ(localizedDistortionName("Bugs"), "Bugs");
}

// Puts the process-wide lookups back to the language of the locale variables.
class LanguageReset {
public:
    LanguageReset() = default;
    // The chosen language is shared by the whole process, so without this it would carry over into
    // later tests.
    ~LanguageReset() { useLanguage(std::nullopt); }
    LanguageReset(const LanguageReset&) = delete;
    LanguageReset& operator=(const LanguageReset&) = delete;
};

TEST(LocalizationProcess, UseLanguageStartsTheLookupsAfreshInThatLanguage) {
    // Must be declared before the variables. Destruction runs in reverse, so the real LANGUAGE and
    // LC_ALL are back by the time the language is chosen from them again.
    LanguageReset reset;
    ScopedVariable language("LANGUAGE", nullptr);
    // With LANGUAGE cleared, "C" makes English the language of the locale, which is what the
    // fallback cases below expect.
    ScopedVariable all("LC_ALL", "C");
    const auto shipped = OperatingSystem::resourcesDirectory() / "strings";
    const auto german = StringTable::load(shipped, "de");
    const auto english = StringTable::load(shipped, "en");
    // If both languages had the same header text, the comparisons below could not tell which table
    // was in use.
    ASSERT_NE(german.text("KSettingsHeader"), english.text("KSettingsHeader"));

    struct Case {
        std::optional<std::string> asked;
        const char* used;
    };
    // A language without a table, or a value that names none, gives the locale's.
    for (const auto& [asked, used] : {Case{"de", "de"}, Case{"en", "en"}, Case{"de", "de"}, Case{std::nullopt, "en"},
                                      Case{"fr", "en"}, Case{"../de", "en"}}) {
        SCOPED_TRACE(asked.value_or("none"));
        useLanguage(asked);
        EXPECT_EQ(currentLanguage(), used);
        // Converted to a string because comparing two char pointers would compare addresses.
        const auto& table = std::string(used) == "de" ? german : english;
        EXPECT_EQ(localized("KSettingsHeader"), table.text("KSettingsHeader"));
        // The lower-case name has to match the list entry "Fish Face" first, and that spelling is
        // the key in the table.
        EXPECT_EQ(localizedDistortionName("fish face"), table.text("Fish Face"));
    }
}

// The shipped tables, read as they are on disk.
class LocalizationShipped : public ::testing::Test {
protected:
    static fs::path folder() { return OperatingSystem::resourcesDirectory() / "strings"; }

    // Keeps a key whose value is not a text as an empty optional, where a normal lookup would
    // treat it as missing and hide the mistake. A file that cannot be read gives an empty map.
    static std::map<std::string, std::optional<std::string>> rawTable(const std::string& language) {
        std::map<std::string, std::optional<std::string>> texts;
        const auto list = PropertyList::fromFile(StringTable::file(folder(), language));
        if (list) {
            for (const auto& [key, node] : list->root().members()) {
                texts[key] = node.string();
            }
        }
        return texts;
    }
};

TEST_F(LocalizationShipped, EnglishAndGermanHoldTheSameKeysAndNoEmptyText) {
    const auto english = rawTable("en");
    const auto german = rawTable("de");
    // Two unreadable tables would both be empty and so pass the comparison of keys.
    ASSERT_FALSE(english.empty());
    for (const auto* table : {&english, &german}) {
        for (const auto& [key, text] : *table) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(text.has_value());
            // The search finds nothing in an empty text or in one made of spaces, so both fail
            // here.
            EXPECT_NE(text->find_first_not_of(' '), std::string::npos);
        }
    }
    // Only the keys are compared, since the texts differ by language. A map is walked in key
    // order, so the order in the files does not matter.
    std::vector<std::string> englishKeys, germanKeys;
    for (const auto& entry : english) {
        englishKeys.push_back(entry.first);
    }
    for (const auto& entry : german) {
        germanKeys.push_back(entry.first);
    }
    EXPECT_EQ(englishKeys, germanKeys);
}

TEST_F(LocalizationShipped, EveryKeyTheScreensNameHasAText) {
    std::istringstream screenKeys(R"(
        KClose KCancel COkay KOKAY KOkay KYes KNo KBack KContinue KNext KError KDeletingApp KDeletingAppNotice
        KMakeYourVideosFunny KDescription KLetsStart KChooseFunnyFaceEffect KChooseFunnyFaceEffectDesc KSelectFilter
        KSelectFilterDesc KPickVoiceChanger KPickVoiceChangerDesc KRecordVideo KRecordVideoDesc KSaveShareVideos
        KSaveShareVideosDesc KOnboardingQuestionOne KFirstOpOne KFirstOpTwo KFirstOpThree KFirstOpFour
        KOnboardingQuestionTwo KSecOpOne KSecOpTwo KSecOpThree KSecOpFour KOnboardingQuestionThird KThirdOpOne
        KThirdOpTwo KThirdOpThree KThirdOpFour KOnboardingFourTitle KTheWildPrankster KTheWildPranksterDesc
        KOnboardingQuestionFive KFiveOpOne KFiveOpTwo KFiveOpThree KFiveOpFour KOnboardingQuestionSix
        KOnboardingQuestionSixDesc KViralOdds KOnboardingQuestionSeven KSevenOpOne KSevenOpTwo KSevenOpThree
        KSevenOpFour KSevenOpFive KSevenOpSix KSevenOpSeven KSevenOpEight KOnboardingTitleEight KCreativityImpact
        KFunnyVideoImpact KFilterMakeVideoFunnier KUpTo70PerViral KOnboardingQuestionNine KTiktok KInstagram KYouTube
        KShareWithFriends KX KSnapchat KWhatsApp KOnboardingTitleTen KLeaveRating KLeaveRatingDesc KReachMorePeople
        KKeepImproving KStayMotivated KSupportOurTeam KOnTheNextPopup KThanksForSupport KMyLibrary KNoVideoFound
        KHomeDesc KCreateVideo KEnableCamera KCameraDisableEnable KChooseEffect KChooseFilter KChooseVoice
        KYourMicrophone KWaterMark KCreateAnother KStartOver KDeleteVideo KAreYouSure KDelete KSaved KVideoSaved
        KPermissionNeeded KAllowPhotoAccess KGoToSettings KNotSaveVideo KDeletePhoto KAreYouSureYouWantTODelete
        KSettingsHeader KGeneral KRateApp5Star KShareApp KLanguage KDisclaimer KDescDescription KGeneralHeader
        KVersion KNotifications KReportBug KContactUs KPrivacyPolicy KTermsOfUse KOther KMadeWithLove KGotIt
        KStepOneTitle KStepOneDesc KStepTwoTitle KStepTwoDesc KStepThreeTitle KStepThreeDesc KStepFourTitle
        KStepFourDesc KStepFiveTitle KStepFiveDesc KHoldUp KYourSupportMatters KEveryUninstall KExclusiveEntireString
        KExclusiveBoldString KWeListenEntireString KWeListenBoldString KStayBitLonger KGiveUsAChance
        KThanksForUnderstand KEmailFeedback KPranklet KTakeFunnyPhotos KCheckout KDownloadNow)");
    std::vector<std::string> keys;
    // Reading with >> splits at any white space, so the line breaks and indentation of the list
    // have no effect.
    for (std::string key; screenKeys >> key;) {
        keys.push_back(key);
    }
    // Display names are keys as well, in the spelling of their lists.
    for (const auto* names : {&voiceDisplayNames(), &distortionDisplayNames(), &filterDisplayNames()}) {
        keys.insert(keys.end(), names->begin(), names->end());
    }
    // Asks the table directly, because a Localizer would answer a missing key with the key itself
    // and hide the gap.
    const auto english = StringTable::load(folder(), "en");
    for (const auto& key : keys) {
        EXPECT_TRUE(english.text(key).has_value()) << key;
    }
}

TEST_F(LocalizationShipped, EveryCatalogueDistortionAndFilterHasAGermanName) {
    const auto catalogue = PropertyList::fromFile(OperatingSystem::resourcesDirectory() / "Filters.plist");
    ASSERT_TRUE(catalogue.has_value());
    const auto german = StringTable::load(folder(), "de");
    const auto english = StringTable::load(folder(), "en");
    Localizer localizer(folder(), "de");
    using Lookup = std::string (Localizer::*)(const std::string&);
    // Joins the name of an array in the catalogue with the list and the lookup that belong to it.
    const std::vector<std::tuple<const char*, const std::vector<std::string>*, Lookup>> lists{
        {"Distortions", &distortionDisplayNames(), &Localizer::distortionName},
        {"Filters", &filterDisplayNames(), &Localizer::filterName}};
    for (const auto& [array, names, lookup] : lists) {
        const PlistNode entries = catalogue->root()[array];
        // An absent or empty array would skip the loop below and check nothing.
        ASSERT_GT(entries.size(), 0u) << array;
        // The loop shows that each catalogue name is in the list; equal sizes then rule out extra
        // names in the list, as long as no name is repeated.
        EXPECT_EQ(names->size(), entries.size()) << array << ": every name of the list is in the catalogue";
        for (uint32_t index = 0; index < entries.size(); ++index) {
            const std::string name = entries.at(index)["name"].string().value_or("");
            SCOPED_TRACE(std::string(array) + " " + name);
            EXPECT_NE(std::find(names->begin(), names->end(), name), names->end());
            // An assertion, because the text is dereferenced below.
            ASSERT_TRUE(german.text(name).has_value());
            EXPECT_TRUE(english.text(name).has_value());
            // Comparing with the German table shows that the lookup did not fall back to English.
            EXPECT_EQ((localizer.*lookup)(name), *german.text(name));
        }
    }
}

TEST_F(LocalizationShipped, EmphasisedPartsAndIconsAreInsideTheirTexts) {
    // Each part is a function of the table, because the emphasised strings are translated and must
    // be looked for in the text of their own language. The 70% and the two icons, which are
    // private-use characters, are the same in both.
    const std::vector<std::pair<std::string, std::function<std::string(const StringTable&)>>> parts{
        {"KExclusiveEntireString", [](const StringTable& table) { return table.text("KExclusiveBoldString").value_or("?"); }},
        {"KWeListenEntireString", [](const StringTable& table) { return table.text("KWeListenBoldString").value_or("?"); }},
        {"KUpTo70PerViral", [](const StringTable&) { return std::string("70%"); }},
        {"KSupportOurTeam", [](const StringTable&) { return std::string("\U001001AC"); }},
        {"KMadeWithLove", [](const StringTable&) { return std::string("\U001002B5"); }},
    };
    for (const char* language : {"en", "de"}) {
        const auto table = StringTable::load(folder(), language);
        for (const auto& [key, part] : parts) {
            SCOPED_TRACE(std::string(language) + " " + key);
            // A missing text becomes an empty string, which contains none of these parts and so
            // fails.
            EXPECT_NE(table.text(key).value_or("").find(part(table)), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace zanvio
