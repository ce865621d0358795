/*
 * Checks the permission object that serves camera, microphone, videos folder and tracking through
 * one path. A prompt is installed per permission, a request consults the stored answer first and
 * asks only when that is undetermined, and the status reaches the caller through the main queue.
 * Answers are kept under one key per permission in a shared preferences file, which the tests also
 * write directly to set up a starting state. The tracking options at the end go the other way and
 * ask again over an existing answer, using the shared instance.
 */
#include <gtest/gtest.h>

#include "base/main_queue.h"
#include "base/os.h"
#include "services/permission_store.h"
#include "services/permissions.h"
#include "services/tracking_permission.h"
#include "tests/support/temporary_folder.h"

#include <fstream>
#include <optional>

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// The loops below go through this list to show that a rule holds for the permissions together. It
// is written by hand, so a new permission has to be added here or those loops will pass it by.
constexpr Permission kEveryPermission[] = {Permission::camera, Permission::microphone, Permission::videosFolder,
                                           Permission::tracking};

// Sets up a separate preferences folder and a queue that stands still until drained. The folder is
// declared before os_, which is built from its path and must be undone before the folder is
// removed.
class PermissionsTest : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::setShared(queue_); }
    void TearDown() override { MainQueue::setShared(nullptr); }

    // A prompt that counts its questions and answers with the given choice.
    Permissions::Prompt answering(bool granted) {
        // The prompt gets no permission argument, because it is installed for one permission at a
        // time; prompts_ therefore counts questions across all permissions that share this helper.
        return [this, granted](std::function<void(bool)> reply) {
            ++prompts_;
            reply(granted);
        };
    }

    // Requests the permission and returns the answer once the main queue has run; nothing if none came.
    std::optional<PermissionStatus> request(Permissions& permissions, Permission permission) {
        std::optional<PermissionStatus> answer;
        permissions.request(permission, [&answer](PermissionStatus status) { answer = status; });
        // Guards the promise that a callback never runs inside the request call, even when the
        // answer is already stored and no question is needed.
        EXPECT_FALSE(answer) << "answered before the main queue ran";
        queue_->drain();
        return answer;
    }

    fs::path permissionsFile() const { return folder_ / "Preferences" / "permissions.plist"; }

    testing::TemporaryFolder folder_;
    ScopedOsEnvironment os_{OsEnvironment{folder_.path(), folder_.path(), "x86_64", 2}};
    std::shared_ptr<VirtualClockQueue> queue_ = std::make_shared<VirtualClockQueue>();
    int prompts_ = 0;
};

TEST_F(PermissionsTest, AsksOnceAndRemembersTheAnswerAcrossInstances) {
    {
        Permissions first;
        first.setPrompt(Permission::camera, answering(true));
        EXPECT_EQ(first.status(Permission::camera), PermissionStatus::notDetermined);
        EXPECT_EQ(request(first, Permission::camera), PermissionStatus::authorized);
        EXPECT_EQ(request(first, Permission::camera), PermissionStatus::authorized);
        EXPECT_EQ(prompts_, 1);
    }
    Permissions second;
    second.setPrompt(Permission::camera, answering(false));
    // Both prompts would refuse. The camera still reports authorized from the file, while the
    // microphone, which has no stored answer, does reach its prompt.
    second.setPrompt(Permission::microphone, answering(false));
    EXPECT_EQ(second.status(Permission::camera), PermissionStatus::authorized);
    EXPECT_EQ(second.status(Permission::microphone), PermissionStatus::notDetermined);
    EXPECT_EQ(request(second, Permission::camera), PermissionStatus::authorized);
    EXPECT_EQ(prompts_, 1) << "a remembered answer is not asked again";

    EXPECT_EQ(request(second, Permission::microphone), PermissionStatus::denied);
    EXPECT_EQ(prompts_, 2);
    // An object without any prompt still knows the refusal, as reading a status needs only the
    // file.
    EXPECT_EQ(Permissions().status(Permission::microphone), PermissionStatus::denied);
    EXPECT_EQ(request(second, Permission::microphone), PermissionStatus::denied);
    EXPECT_EQ(prompts_, 2);
}

// Every permission asks through the same path: requests made while its question is open wait for
// that one answer, which is stored under the permission's own key.
TEST_F(PermissionsTest, RequestsWhileTheQuestionIsOpenShareItsAnswer) {
    // Pairs each permission with its key in the file. The videos folder is stored as
    // "photoLibrary", not under its enumerator's name, and changing a key would lose the answers
    // users have already given.
    const struct {
        Permission permission;
        const char* key;
    } cases[] = {
        {Permission::camera, "camera"},
        {Permission::microphone, "microphone"},
        {Permission::videosFolder, "photoLibrary"},
        {Permission::tracking, "tracking"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Permissions permissions;
        std::function<void(bool)> openQuestion;
        int asked = 0;
        permissions.setPrompt(c.permission, [&](std::function<void(bool)> reply) {
            ++asked;
            // Keeping the reply leaves the question open, so the two further presses have
            // something to wait for.
            openQuestion = std::move(reply);
        });
        std::vector<PermissionStatus> answers;
        for (int press = 0; press < 3; ++press) {
            permissions.request(c.permission, [&answers](PermissionStatus status) { answers.push_back(status); });
        }
        queue_->drain();
        ASSERT_TRUE(openQuestion);
        EXPECT_EQ(asked, 1);
        // The drain has run the prompt but no callback: the three requests stay pending until the
        // reply is called.
        EXPECT_TRUE(answers.empty());

        openQuestion(true);
        queue_->drain();
        EXPECT_EQ(answers, std::vector<PermissionStatus>(3, PermissionStatus::authorized));
        EXPECT_EQ(PermissionStore::answer(c.key), "authorized");
        // A key shared by two permissions, or a wrong one, would show up here as a second
        // permission that is suddenly decided.
        for (const Permission other : kEveryPermission) {
            if (other != c.permission) {
                EXPECT_EQ(permissions.status(other), PermissionStatus::notDetermined) << "one answer, one key";
            }
        }
        // The next case expects all other permissions to be undetermined; a camera answer left in
        // the file would fail the microphone's round.
        fs::remove(permissionsFile());
    }
}

TEST_F(PermissionsTest, WithoutAnAnswerTheRequestStaysUndeterminedAndNothingIsStored) {
    Permissions permissions;
    // An unanswered request gives notDetermined, so the caller can tell it from a refusal, which
    // gives denied.
    EXPECT_EQ(request(permissions, Permission::camera), PermissionStatus::notDetermined) << "no prompt installed";

    std::function<void(bool)> kept;
    permissions.setPrompt(Permission::camera, [&](std::function<void(bool)> reply) { kept = reply; });
    std::optional<PermissionStatus> answer;
    permissions.request(Permission::camera, [&answer](PermissionStatus status) { answer = status; });
    queue_->drain();
    EXPECT_FALSE(answer) << "the dialog is still open";
    // Giving up the reply uncalled completes the request. The prompt stored a copy, so the
    // question stayed open after the prompt itself returned, until this line.
    kept = nullptr;  // the dialog went away unanswered
    queue_->drain();
    EXPECT_EQ(answer, PermissionStatus::notDetermined);

    EXPECT_EQ(permissions.status(Permission::camera), PermissionStatus::notDetermined);
    EXPECT_FALSE(fs::exists(permissionsFile()));
}

TEST_F(PermissionsTest, OnlyTheFirstAnswerCounts) {
    Permissions permissions;
    permissions.setPrompt(Permission::microphone, [](std::function<void(bool)> reply) {
        // The first reply decides. The second must neither run the callback again nor turn the
        // stored denied into authorized.
        reply(false);
        reply(true);
    });
    int answers = 0;
    permissions.request(Permission::microphone, [&answers](PermissionStatus status) {
        ++answers;
        EXPECT_EQ(status, PermissionStatus::denied);
    });
    queue_->drain();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(permissions.status(Permission::microphone), PermissionStatus::denied);
}

// What an answer in the file means, for each permission; values set by hand that no answer in the
// app gives are read too.
TEST_F(PermissionsTest, StoredAnswersReadTheSameForEveryPermission) {
    // The two status columns differ in one row: "limited" has a meaning for the videos folder,
    // while for the others it is an unknown word and counts as never answered, just like "maybe".
    const struct {
        const char* stored;
        PermissionStatus status;
        PermissionStatus videosFolderStatus;
    } cases[] = {
        {"authorized", PermissionStatus::authorized, PermissionStatus::authorized},
        {"denied", PermissionStatus::denied, PermissionStatus::denied},
        {"restricted", PermissionStatus::restricted, PermissionStatus::restricted},
        {"limited", PermissionStatus::notDetermined, PermissionStatus::limited},
        {"maybe", PermissionStatus::notDetermined, PermissionStatus::notDetermined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        for (const char* key : {"camera", "microphone", "photoLibrary", "tracking"}) {
            // Also overwrites what the prompts stored in the round before. After "limited", for
            // instance, camera, microphone and tracking were asked and now hold authorized.
            ASSERT_TRUE(PermissionStore::remember(key, c.stored));
        }
        Permissions permissions;
        for (const Permission permission : kEveryPermission) {
            permissions.setPrompt(permission, answering(true));
            const PermissionStatus expected =
                permission == Permission::videosFolder ? c.videosFolderStatus : c.status;
            EXPECT_EQ(permissions.status(permission), expected);
            // prompts_ runs on through all rounds, so the difference shows whether this one
            // request asked.
            const int asked = prompts_;
            // With "denied" stored the request returns denied and the count does not move,
            // although the prompt would grant. With "maybe" the status is undetermined, so the
            // prompt is asked once and the result is authorized.
            EXPECT_EQ(request(permissions, permission),
                      expected == PermissionStatus::notDetermined ? PermissionStatus::authorized : expected);
            EXPECT_EQ(prompts_ - asked, expected == PermissionStatus::notDetermined ? 1 : 0);
        }
    }
}

TEST_F(PermissionsTest, AnUnreadableFileMeansUndeterminedAndIsReplacedByTheNextAnswer) {
    // The file may hold bytes that are no property list, the wrong root type, a value that is not
    // a string, or text cut off in the middle. These must read as undetermined, so that a damaged
    // file leads to a new question and not to a lasting refusal.
    const std::string cases[] = {
        "",
        "\x01\x02 not a property list",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>authorized</string></array></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>camera</key><integer>1</integer></dict></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>camera</key><string>authori",
    };
    for (const std::string& contents : cases) {
        SCOPED_TRACE(contents);
        fs::create_directories(permissionsFile().parent_path());
        // Replaces the whole file, including the grant from the previous round, and is closed by
        // the end of the statement, before the status is read.
        std::ofstream(permissionsFile(), std::ios::binary) << contents;
        Permissions permissions;
        EXPECT_EQ(permissions.status(Permission::camera), PermissionStatus::notDetermined);
        permissions.setPrompt(Permission::camera, answering(true));
        EXPECT_EQ(request(permissions, Permission::camera), PermissionStatus::authorized);
        EXPECT_EQ(permissions.status(Permission::camera), PermissionStatus::authorized);
    }
    EXPECT_EQ(prompts_, static_cast<int>(std::size(cases)));
}

// "Ask again" from the app: what was refused is asked anew, what was granted stays granted.
TEST_F(PermissionsTest, ForgettingRefusalsAsksThemAgainAndKeepsWhatWasGranted) {
    Permissions permissions;
    permissions.setPrompt(Permission::camera, answering(false));
    permissions.setPrompt(Permission::videosFolder, answering(true));
    EXPECT_EQ(request(permissions, Permission::camera), PermissionStatus::denied);
    EXPECT_EQ(request(permissions, Permission::videosFolder), PermissionStatus::authorized);
    EXPECT_EQ(prompts_, 2);

    // Works on the store and not on the object, yet the existing object reports the change in the
    // next line: it keeps no status of its own that could go stale.
    EXPECT_TRUE(PermissionStore::forgetRefusals());
    EXPECT_EQ(permissions.status(Permission::camera), PermissionStatus::notDetermined);
    EXPECT_EQ(permissions.status(Permission::videosFolder), PermissionStatus::authorized);
    // The earlier prompt would refuse again, so it is swapped before the camera is asked a second
    // time.
    permissions.setPrompt(Permission::camera, answering(true));
    EXPECT_EQ(request(permissions, Permission::camera), PermissionStatus::authorized);
    EXPECT_EQ(prompts_, 3) << "the refused question is asked again";
    EXPECT_EQ(Permissions().status(Permission::camera), PermissionStatus::authorized);

    EXPECT_TRUE(PermissionStore::forgetRefusals()) << "nothing left to forget";
    EXPECT_EQ(permissions.status(Permission::camera), PermissionStatus::authorized);
}

// The privacy options ask the tracking question again whatever was answered, unless whoever
// administers the machine has set it; an answer that does not come is an error to show.
TEST_F(PermissionsTest, ThePrivacyOptionsAskTrackingAgain) {
    // Each row gives the state before, the reply, and the state after. In "left unanswered" the
    // question is asked and dropped, the caller gets an error text, and the stored "denied"
    // survives: asking again must not discard the old answer before a new one is there. In "set by
    // the administrator" a willing prompt is ready but is not asked.
    const struct {
        const char* label;
        const char* stored;  // before the options open; none: never asked
        std::optional<bool> answer;  // none: the question goes away unanswered
        bool asked;
        std::optional<std::string> error;
        const char* storedAfter;
    } cases[] = {
        {"allowed before, refused now", "authorized", false, true, std::nullopt, "denied"},
        {"refused before, allowed now", "denied", true, true, std::nullopt, "authorized"},
        {"never asked", nullptr, true, true, std::nullopt, "authorized"},
        {"left unanswered", "denied", std::nullopt, true, "The privacy options could not be shown.", "denied"},
        {"set by the administrator", "restricted", true, false,
         "Tracking is set by whoever administers this computer.", "restricted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Every row starts without a file, so "never asked" really finds no tracking answer from
        // the row above.
        fs::remove(permissionsFile());
        if (c.stored) {
            ASSERT_TRUE(PermissionStore::remember("tracking", c.stored));
        }
        bool asked = false;
        // The function under test takes no Permissions object, so the prompt has to be installed
        // on the shared one.
        Permissions::shared().setPrompt(Permission::tracking, [&](std::function<void(bool)> reply) {
            asked = true;
            // Without an answer the reply goes out of scope uncalled when the prompt returns,
            // which ends the question just as a closed dialog does.
            if (c.answer) {
                reply(*c.answer);
            }
        });
        // The outer optional tells whether the callback came at all, the inner one whether it
        // brought an error. A successful run leaves the outer filled and the inner empty.
        std::optional<std::optional<std::string>> shown;
        presentTrackingPrivacyOptions([&shown](std::optional<std::string> error) { shown = error; });
        queue_->drain();
        EXPECT_EQ(asked, c.asked);
        ASSERT_TRUE(shown);
        EXPECT_EQ(*shown, c.error);
        EXPECT_EQ(PermissionStore::answer("tracking"), c.storedAfter);
    }
    // The shared instance outlives this test, while the last prompt refers to variables of the
    // loop that are gone; an empty prompt takes its place.
    Permissions::shared().setPrompt(Permission::tracking, {});
}

}  // namespace
}  // namespace zanvio
