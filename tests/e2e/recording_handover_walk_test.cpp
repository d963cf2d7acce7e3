// A phone shared by participants of two back ends: what an earlier version left of one of them in
// the documents folder (a recording not yet sent, a file of theirs, and the copy a run cut short
// between writing a recording and renaming it) goes at the next start to the participant signed in,
// and reaches neither the next participant of the same back end nor one of another back end with
// the same number, in the chat's file picker, My Diary or the data folder; its owner finds the
// recording again.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* anaEmail = "ana@example.org";
constexpr const char* anaPassword = "Secret#A1";
constexpr const char* benEmail = "ben@example.org";
constexpr const char* benPassword = "Secret#B2";
constexpr const char* carlEmail = "carl@example.org";
constexpr const char* carlPassword = "Secret#C3";

class RecordingHandoverWalkTest : public ParticipantWalkTest {
 protected:
  void SetUp() override {
    ParticipantWalkTest::SetUp();
    seedChatWelcome();
  }
  std::filesystem::path documents() const { return folder / "phone" / "Documents"; }
  // Every file of the phone's documents folder, one a line.
  std::string documentFiles() const {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(documents(), ignored)) {
      names.insert(entry.path().filename().string());
    }
    std::string found;
    for (const auto& name : names) found += name + "\n";
    return found;
  }
  // The commands that open the chat's file picker and keep its picture, then close it.
  std::vector<std::string> pickerShown(const std::string& step) const {
    return {"tap Chat", "wait-for #attachmentBtn", "tap #attachmentBtn", "wait-for Browse", snapshot(step),
            "tap Cancel", "wait-for-gone Browse"};
  }
  static std::vector<std::string> signOut() {
    return {"tap Home", "wait-for #sideMenuBtn", "tap #sideMenuBtn", "wait-for Logout", "tap Logout"};
  }
  static std::string script(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return lines(first);
  }
};

TEST_F(RecordingHandoverWalkTest, NothingAParticipantLeftReachesTheNextOfEitherBackEnd) {
  // Ana, participant 1 of server A, signs in; an earlier version's run ends while a recording is
  // being written in the documents folder: its copy is whole, not yet renamed, beside an earlier
  // recording not yet sent and a file named as that version named its copies, which cannot be
  // told from a document of hers named alike, and stays for her file picker.
  enrolThroughTheServer(anaEmail, anaPassword);
  ASSERT_EQ(walk(lines(firstStart(anaEmail, anaPassword))), 0) << output;
  std::ofstream(documents() / "Evening itch.m4a") << "an unsent recording";
  std::ofstream(documents() / ".Morning walk.m4a.partial-Ab3xZ9") << "a recording cut short";
  std::ofstream(documents() / "Night.m4a.x1Y2z3") << "a file of hers";

  // The next start: the copy is gone, the recording is in her place; her sign-out tells the one
  // recording not sent.
  auto second = secondStart();
  for (const auto& line : {"tap #sideMenuBtn", "wait-for Logout", "tap Logout", "wait-for Kept on this phone"}) {
    second.push_back(line);
  }
  second.push_back(snapshot("handover-1-ana-told"));
  for (const auto& line : {"alert Logout", "wait-for #logInButton"}) second.push_back(line);
  ASSERT_EQ(walk(lines(second)), 0) << output;
  EXPECT_THAT(printedAt("handover-1-ana-told"), HasSubstr("1 voice recording on this phone is not sent yet"));
  EXPECT_EQ(documentFiles(), "Night.m4a.x1Y2z3\n");
  std::filesystem::remove(documents() / "Night.m4a.x1Y2z3");

  // Ben, participant 2 of server A, signs in on the same phone.
  enrolThroughTheServer(benEmail, benPassword);
  ASSERT_EQ(walk(script(signInCommands(benEmail, benPassword), pickerShown("handover-2-ben-picker"))), 0) << output;
  const std::string bensPicker = printedAt("handover-2-ben-picker");
  EXPECT_THAT(bensPicker, HasSubstr("Browse"));
  for (const char* anas : {"Evening", "Morning", "Night"}) EXPECT_THAT(bensPicker, Not(HasSubstr(anas)));
  EXPECT_EQ(documentFiles(), "");
  ASSERT_EQ(walk(script(secondStart(), signOut())), 0) << output;

  // The phone is pointed at server B, where Carl is participant 1 as Ana is on server A.
  auto serverA = std::move(server);
  server = std::make_unique<testing_support::StudyServerProcess>(
      testing_support::studyServerProgram(), folder / "server-b",
      std::vector<std::string>{"--demo-code", verificationCode, "--approval-delay", "0"});
  ASSERT_TRUE(server->start()) << server->console();
  enrolThroughTheServer(carlEmail, carlPassword);
  ASSERT_EQ(walk(script(signInCommands(carlEmail, carlPassword), pickerShown("handover-3-carl-picker"))), 0)
      << output;
  const std::string carlsPicker = printedAt("handover-3-carl-picker");
  EXPECT_THAT(carlsPicker, HasSubstr("Browse"));
  for (const char* anas : {"Evening", "Morning", "Night"}) EXPECT_THAT(carlsPicker, Not(HasSubstr(anas)));
  EXPECT_EQ(documentFiles(), "") << "participant 1 of another back end receives nothing of Ana's";
  ASSERT_EQ(walk(script(secondStart(), signOut())), 0) << output;

  // Back on server A, Ana (choosing her passcode anew: the phone kept Carl's choices last) finds
  // her recording in My Diary; her place holds it and her file, and only them.
  server->stop();
  server = std::move(serverA);
  ASSERT_EQ(walk(script(signInCommands(anaEmail, anaPassword),
                        {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for Not sent",
                         "wait-for-gone Loading", snapshot("handover-4-ana-diary")})),
            0)
      << output;
  EXPECT_THAT(printedAt("handover-4-ana-diary"), HasSubstr("Evening itch"));
  EXPECT_EQ(documentFiles(), "");
  std::set<std::string> hers;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "phone" / "Library" / "Held recordings",
                                                                         ignored)) {
    if (entry.is_regular_file()) hers.insert(entry.path().parent_path().filename().string() + "/" +
                                             entry.path().filename().string());
  }
  EXPECT_EQ(hers, (std::set<std::string>{"1/Evening itch.m4a"})) << "one participant's place";
}

}  // namespace
}  // namespace e2e
