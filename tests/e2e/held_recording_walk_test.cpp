// A recording its owner keeps on the phone is theirs by where it lives: their sign-in left at the
// code screen (the program quit there, or Back taken to the sign-in screen) brings nothing of it
// where another participant's session reads, so the next participant to sign in lists and sends
// nothing of it; the owner's own sign-in finds it, and its Send stores it once. A note planted
// beside it, far past what the app writes, is not read: My Diary still loads. The server's database
// is read after each walk.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/data.h"
#include "platform/security/sha256.h"
#include "tests/e2e/kept_recording_walks.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

namespace fs = std::filesystem;

constexpr const char* heldOwnerEmail = "hana@example.org";
constexpr const char* heldOwnerPassword = "Secret#H3";
constexpr const char* heldOtherEmail = "ivan@example.org";
constexpr const char* heldOtherPassword = "Secret#I2";

class HeldRecordingWalkTest : public ParticipantWalkTest {
 protected:
  // The owner's address and password taken, and the code asked for by mail: the code screen.
  static std::vector<std::string> toTheCodeScreen() {
    return {"wait-for #emailAddressTextField", std::string("type #emailAddressTextField ") + heldOwnerEmail,
            std::string("type #passwordTextField ") + heldOwnerPassword, "tap #logInButton", "wait-for Email code to",
            "tap Email code to", "wait-for #continueButton", "tap #continueButton", "wait-for #otpTextField1"};
  }
  // The other participant signs in, finds no recording in My Diary, and signs out.
  std::vector<std::string> otherFindsNothing(const std::string& step) const {
    return joined({signInCommands(heldOtherEmail, heldOtherPassword), toMyDiary,
                   {"wait-for No entries yet", "wait-for-gone Loading", snapshot(step)}, logoutFromTheSideMenu,
                   {"wait-for #emailAddressTextField"}});
  }
  bool documentsHoldNothing() const {
    std::error_code ignored;
    return fs::is_empty(folder / "phone" / "Documents", ignored) || !fs::exists(folder / "phone" / "Documents");
  }
};

TEST_F(HeldRecordingWalkTest, ASignInLeftAtTheCodeHandsNothingToTheNextParticipant) {
  enrolThroughTheServer(heldOwnerEmail, heldOwnerPassword);
  enrolThroughTheServer(heldOtherEmail, heldOtherPassword, "Ivan", "Other");
  // The owner records a voice note, keeps it unsent, and signs out.
  ASSERT_EQ(walk(lines(joined({firstStart(heldOwnerEmail, heldOwnerPassword), toMyDiary,
                               voiceNoteRecorded("Evening itch"),
                               {"tap #backBtn", "wait-for Not sent", "wait-for-gone Loading"}, logoutFromTheSideMenu,
                               {"wait-for Kept on this phone", "alert Logout", "wait-for #emailAddressTextField"}}))),
            0)
      << output;

  // The owner's sign-in is left at the code screen, the program quitting there; the other
  // participant signs in next.
  ASSERT_EQ(walk(lines(joined({toTheCodeScreen(), {snapshot("held-1-code-left")}}))), 0) << output;
  EXPECT_TRUE(documentsHoldNothing()) << "nothing came where every sign-in reads";
  ASSERT_EQ(walk(lines(otherFindsNothing("held-2-other-after-quit"))), 0) << output;
  EXPECT_THAT(printedAt("held-2-other-after-quit"), Not(HasSubstr("Evening itch")));
  EXPECT_THAT(output, Not(HasSubstr("Kept on this phone"))) << "the other's sign-out keeps nothing of theirs";

  // Again, Back taken from the code screen to the sign-in screen.
  ASSERT_EQ(walk(lines(joined({toTheCodeScreen(),
                               {"tap #backBtn", "wait-for #continueButton", "tap #backBtn", "wait-for Email code to",
                                "tap #backBtn", "wait-for #logInButton", snapshot("held-3-back")}}))),
            0)
      << output;
  EXPECT_TRUE(documentsHoldNothing());
  ASSERT_EQ(walk(lines(otherFindsNothing("held-4-other-after-back"))), 0) << output;
  EXPECT_THAT(printedAt("held-4-other-after-back"), Not(HasSubstr("Evening itch")));
  EXPECT_EQ(storedVoiceNotesOf(folder / "server", 2), 0) << "nothing of the owner's stored for the other participant";
  EXPECT_EQ(storedVoiceNotesOf(folder / "server", 1), 0);

  // A note planted beside the recording, 300 MB and far past anything the app writes (sparse, so
  // it takes no disk): the owner's My Diary loads all the same, under a bound on the program's
  // memory, and lists the recording by its file's name.
  const auto kept = recordingsOnThePhone(folder / "phone");
  ASSERT_EQ(kept.size(), 1u);
  const fs::path recording = kept[0];
  EXPECT_EQ(recording.filename(), "Evening itch.m4a");
  std::ifstream bytesOf(recording, std::ios::binary);
  const platform::Data bytes((std::istreambuf_iterator<char>(bytesOf)), std::istreambuf_iterator<char>());
  platform::Sha256 digest;
  digest.add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  platform::Data name = digest.finish();
  name.resize(16);
  const fs::path note = recording.parent_path() / ("." + platform::lowercaseHex(name) + ".given");
  std::ofstream(note) << "userVoiceDiary/qirUploadUserVoice\nnot sent\nEvening itch";
  fs::resize_file(note, std::uintmax_t{300} << 20);
  programShellSetup = "ulimit -v 4000000";

  // The owner signs in: My Diary finds the recording, and its Send stores it once.
  ASSERT_EQ(walk(lines(joined({signInCommands(heldOwnerEmail, heldOwnerPassword), toMyDiary,
                               {"wait-for Not sent 30",
                                "wait-for-gone Loading", snapshot("held-5-owner"), "tap Send",
                                "wait-for Recording saved successfully 30", "alert OK", "wait-for-gone Not sent",
                                "wait-for Evening itch", "wait-for-gone Loading", snapshot("held-6-sent")}}))),
            0)
      << output;
  EXPECT_THAT(printedAt("held-5-owner"), HasSubstr("Evening itch"));
  EXPECT_EQ(storedVoiceNotesOf(folder / "server", 1), 1);
  EXPECT_EQ(storedVoiceNotesOf(folder / "server", 2), 0);
  EXPECT_TRUE(recordingsOnThePhone(folder / "phone").empty()) << "sent, it left the phone";
}

}  // namespace
}  // namespace e2e
