/*
 * Checks how camera, microphone and photo consent is asked for, answered and stored. A request
 * goes to the installed prompt when no answer is stored, and the caller hears the result once the
 * main queue is drained. Answers live in one preferences file, not in the instance, so a second
 * object or a later request finds them without a new question. A question that ends without a
 * reply refuses the request but stores nothing.
 */
#include <gtest/gtest.h>

#include "base/main_queue.h"
#include "base/os.h"
#include "services/capture_permissions.h"
#include "services/permission_store.h"
#include "services/photo_library.h"
#include "tests/support/temporary_folder.h"

#include <fstream>
#include <optional>

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// Gives a test its own preferences folder and a queue that runs when the test drains it. Member
// order matters: os_ takes its paths from folder_, and being declared later it is undone before
// the folder goes away.
class CapturePermissionsTest : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::setShared(queue_); }
    void TearDown() override { MainQueue::setShared(nullptr); }

    // A prompt that counts its questions and answers with the given choice.
    CapturePermissions::Prompt answering(bool granted) {
        // Replies from inside the prompt call, so the answer is in before the prompt has returned.
        // That is the opposite of a dialog that stays open, which the tests below imitate by
        // keeping the reply.
        return [this, granted](MediaType, std::function<void(bool)> reply) {
            ++prompts_;
            reply(granted);
        };
    }

    // Requests access and returns the answer once the main queue has run; nothing if none came.
    std::optional<bool> request(CapturePermissions& permissions, MediaType type) {
        std::optional<bool> answer;
        permissions.requestAccess(type, [&answer](bool granted) { answer = granted; });
        // A callback run directly inside requestAccess would have filled the answer by now.
        // Callers may rely on never being called back before their own call returns.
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

TEST_F(CapturePermissionsTest, AsksOnceAndRemembersTheAnswerAcrossInstances) {
    {
        CapturePermissions first;
        first.setPrompt(answering(true));
        EXPECT_EQ(first.status(MediaType::camera), AuthorizationStatus::notDetermined);
        EXPECT_EQ(request(first, MediaType::camera), true);
        EXPECT_EQ(request(first, MediaType::camera), true);
        EXPECT_EQ(prompts_, 1);
    }
    CapturePermissions second;
    // This prompt would refuse, so the true expected below can only come from the stored answer.
    second.setPrompt(answering(false));
    EXPECT_EQ(second.status(MediaType::camera), AuthorizationStatus::authorized);
    EXPECT_EQ(second.status(MediaType::microphone), AuthorizationStatus::notDetermined);
    EXPECT_EQ(request(second, MediaType::camera), true);
    EXPECT_EQ(prompts_, 1) << "a remembered answer is not asked again";

    EXPECT_EQ(request(second, MediaType::microphone), false);
    EXPECT_EQ(prompts_, 2);
    // A new object reads the refusal from the file: denials are stored just like grants, and the
    // next request returns false without a third question.
    EXPECT_EQ(CapturePermissions().status(MediaType::microphone), AuthorizationStatus::denied);
    EXPECT_EQ(request(second, MediaType::microphone), false);
    EXPECT_EQ(prompts_, 2);
}

TEST_F(CapturePermissionsTest, RequestsWhileTheQuestionIsOpenShareItsAnswer) {
    CapturePermissions permissions;
    std::function<void(bool)> openQuestion;
    permissions.setPrompt([this, &openQuestion](MediaType, std::function<void(bool)> reply) {
        ++prompts_;
        // Holding on to the reply keeps the question open beyond the drain, so that all three
        // presses are waiting when the answer comes.
        openQuestion = std::move(reply);
    });
    std::vector<bool> answers;
    for (int press = 0; press < 3; ++press) {
        permissions.requestAccess(MediaType::camera, [&answers](bool granted) { answers.push_back(granted); });
    }
    queue_->drain();
    // Calling an empty std::function throws, so the test stops here if the prompt was never
    // reached.
    ASSERT_TRUE(openQuestion);
    EXPECT_EQ(prompts_, 1);
    EXPECT_TRUE(answers.empty());

    openQuestion(true);
    // The reply is given outside the queue, but the waiting callbacks are delivered through it,
    // hence a second drain before they are counted.
    queue_->drain();
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(permissions.status(MediaType::camera), AuthorizationStatus::authorized);
}

TEST_F(CapturePermissionsTest, WithoutAnAnswerTheRequestIsRefusedAndNothingIsStored) {
    CapturePermissions permissions;
    // The caller hears false both here and after an abandoned dialog. The status stays
    // notDetermined in both cases, so the question can still be asked later.
    EXPECT_EQ(request(permissions, MediaType::camera), false) << "no prompt installed";

    std::function<void(bool)> kept;
    permissions.setPrompt([&](MediaType, std::function<void(bool)> reply) { kept = reply; });
    std::optional<bool> answer;
    permissions.requestAccess(MediaType::camera, [&answer](bool granted) { answer = granted; });
    queue_->drain();
    EXPECT_FALSE(answer) << "the dialog is still open";
    // Destroying the reply without calling it is the signal that no answer will come; the waiting
    // request then ends with false. A prompt that kept a forgotten copy would leave its callers
    // waiting.
    kept = nullptr;  // the dialog went away unanswered
    queue_->drain();
    EXPECT_EQ(answer, false);

    EXPECT_EQ(permissions.status(MediaType::camera), AuthorizationStatus::notDetermined);
    EXPECT_FALSE(fs::exists(permissionsFile()));
}

TEST_F(CapturePermissionsTest, OnlyTheFirstAnswerCounts) {
    CapturePermissions permissions;
    permissions.setPrompt([](MediaType, std::function<void(bool)> reply) {
        // Both replies arrive during one prompt call. The first one settles the request: the
        // callback runs once with false, and denied is what stays stored.
        reply(false);
        reply(true);
    });
    int answers = 0;
    permissions.requestAccess(MediaType::microphone, [&answers](bool granted) {
        ++answers;
        EXPECT_FALSE(granted);
    });
    queue_->drain();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(permissions.status(MediaType::microphone), AuthorizationStatus::denied);
}

TEST_F(CapturePermissionsTest, AnUnreadableFileMeansUndeterminedAndIsReplacedByTheNextAnswer) {
    // Damage at several levels: bytes that are no property list, an array as the root, an integer
    // or an unknown word as the value, and a file cut off in mid-word. None of it may count as
    // consent.
    const std::string cases[] = {
        "",
        "\x01\x02 not a property list",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>authorized</string></array></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>camera</key><integer>1</integer></dict></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>camera</key><string>maybe</string></dict></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>camera</key><string>authori",
    };
    for (const std::string& contents : cases) {
        SCOPED_TRACE(contents);
        fs::create_directories(permissionsFile().parent_path());
        // Opening the stream truncates the file, which drops the answer stored in the round
        // before. The temporary stream closes at the end of the statement, so the bytes are on
        // disk before the status is read.
        std::ofstream(permissionsFile(), std::ios::binary) << contents;
        CapturePermissions permissions;
        EXPECT_EQ(permissions.status(MediaType::camera), AuthorizationStatus::notDetermined);
        permissions.setPrompt(answering(true));
        EXPECT_EQ(request(permissions, MediaType::camera), true);
        EXPECT_EQ(permissions.status(MediaType::camera), AuthorizationStatus::authorized);
    }
    // One question per damaged file: had a round taken over the grant of the previous one, the
    // count would fall short.
    EXPECT_EQ(prompts_, static_cast<int>(std::size(cases)));
}

TEST_F(CapturePermissionsTest, PhotoConsentIsKeptBesideTheCaptureAnswers) {
    CapturePermissions capture;
    capture.setPrompt(answering(false));
    EXPECT_EQ(request(capture, MediaType::camera), false);

    PhotoLibrary photos;
    EXPECT_EQ(photos.authorizationStatus(), PhotoAuthorizationStatus::notDetermined);
    std::optional<PhotoAuthorizationStatus> answer;
    photos.requestAuthorization([&answer](PhotoAuthorizationStatus status) { answer = status; });
    queue_->drain();
    // The caller is told denied, yet the status below is still notDetermined, because a refusal
    // that nobody gave is not stored.
    EXPECT_EQ(answer, PhotoAuthorizationStatus::denied) << "no prompt installed";
    EXPECT_EQ(photos.authorizationStatus(), PhotoAuthorizationStatus::notDetermined);

    int asked = 0;
    photos.setPrompt([&asked](std::function<void(bool)> reply) {
        ++asked;
        reply(true);
    });
    for (int round = 0; round < 2; ++round) {
        // Cleared so that the second round cannot pass on the first round's value; that round is
        // answered from the store, and asked stays at 1.
        answer.reset();
        photos.requestAuthorization([&answer](PhotoAuthorizationStatus status) { answer = status; });
        queue_->drain();
        EXPECT_EQ(answer, PhotoAuthorizationStatus::authorized);
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(PhotoLibrary().authorizationStatus(), PhotoAuthorizationStatus::authorized);
    // Saving the photo answer must rewrite the shared file without losing the camera's refusal.
    EXPECT_EQ(capture.status(MediaType::camera), AuthorizationStatus::denied);
}

// "Ask again" from the app: what was refused is asked anew, what was granted stays granted.
TEST_F(CapturePermissionsTest, ForgettingRefusalsAsksThemAgainAndKeepsWhatWasGranted) {
    CapturePermissions capture;
    capture.setPrompt(answering(false));
    EXPECT_EQ(request(capture, MediaType::camera), false);
    capture.setPrompt(answering(true));
    EXPECT_EQ(request(capture, MediaType::microphone), true);
    EXPECT_EQ(prompts_, 2);

    EXPECT_TRUE(PermissionStore::forgetRefusals());
    // The object made before the refusals were forgotten sees the change at once, so its status is
    // read from the store and not from a copy of its own.
    EXPECT_EQ(capture.status(MediaType::camera), AuthorizationStatus::notDetermined);
    EXPECT_EQ(capture.status(MediaType::microphone), AuthorizationStatus::authorized);
    EXPECT_EQ(request(capture, MediaType::camera), true);
    EXPECT_EQ(prompts_, 3) << "the refused question is asked again";
    EXPECT_EQ(CapturePermissions().status(MediaType::camera), AuthorizationStatus::authorized);

    // True does not mean that something was removed; it is also the result when no refusal is
    // stored.
    EXPECT_TRUE(PermissionStore::forgetRefusals()) << "nothing left to forget";
    EXPECT_EQ(capture.status(MediaType::camera), AuthorizationStatus::authorized);
}

}  // namespace
}  // namespace zanvio
