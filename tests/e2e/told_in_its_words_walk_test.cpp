// Refusals with a reason, walked against the study server: at the participant's storage bound a
// guided photograph, a review's retake and a scalp close-up are each told in the server's words
// with OK (no Retry cures them) and store nothing; and a lost profile edit corrected after the
// participant's other phone has edited the account since is refused as too late, told in the
// server's words, the account read anew, and the next Save stored under a new key.
#include <gmock/gmock.h>

#include <httplib.h>

#include <fstream>
#include <iterator>

#include "tests/e2e/lost_reply_roads.h"
#include "tests/e2e/photographs_sent_before.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* storageBound = "You have stored as much as the study keeps for one participant.";

// The camera's photograph, used, then the refusal told and answered.
std::vector<std::string> refusedCameraShot(const std::vector<std::string>& after) {
  return joined({{"wait-for [Camera]", "alert Camera", "wait-for Take Picture", "tap Take Picture",
                  "wait-for Use Photo", "tap Use Photo", "wait-for You have stored as much 30", "snapshot-fault",
                  "alert OK"},
                 after});
}

const std::vector<std::string> toTheHub = {"tap Photographs", "wait-for Full Body", "wait-for-gone Loading"};

// Told in the server's words with OK alone, never as a network fault.
void toldInItsWords(const LostReplyRoadsTest& test) {
  const std::string told = test.shownAtFault();
  EXPECT_THAT(told, HasSubstr(storageBound));
  EXPECT_THAT(told, HasSubstr("[OK]"));
  EXPECT_THAT(told, Not(HasSubstr("[Retry]")));
  EXPECT_EQ(test.output.find("Please check network connection"), std::string::npos) << "told as a network fault";
}

// The width of the picture the server keeps for a guided view (its name as the server files it).
int storedWidth(const LostReplyRoadsTest& test, const std::string& view) {
  const std::string name = test.text("SELECT json_extract(fields, '$.partImage') FROM records WHERE kind = "
                                     "'surveyImage' AND json_extract(fields, '$.view') = '" + view + "'");
  std::ifstream file(test.folder / "server" / "files" / name, std::ios::binary);
  const auto image = platform::UIImage::fromData(
      platform::Data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
  return image ? static_cast<int>(image->cgImage()->width()) : 0;
}

// The participant's other phone renames them in the session the program holds: a later act on
// the account, which the correction of an earlier edit may not undo.
void otherPhoneRenames(LostReplyRoadsTest& test) {
  httplib::Client client("127.0.0.1", test.server->port());
  const httplib::MultipartFormDataItems form{
      {"firstName", "Samuel", "", ""}, {"lastName", "Week", "", ""}, {"newPassword", "", "", ""}};
  const auto reply = client.Post("/api/users/editPatient/1", {{"Authorization", "Bearer " + test.phoneSession()}}, form);
  EXPECT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no reply");
}

std::vector<Road> toldInItsWordsRoads() {
  using T = const LostReplyRoadsTest&;
  const FailedCall noFault{Fault::none, "", "", 0};
  return {
      {"GuidedPhotographAtTheStorageBound", Start::enrolled, noFault,
       joined({toTheHub, {"tap Full Body", "wait-for Front of your body", "tap Front of your body"},
               refusedCameraShot({"wait-for-gone Loading", "snapshot-end"})}),
       {},
       [](T test) {
         toldInItsWords(test);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'surveyImage'"), 0);
         EXPECT_EQ(test.files("surveyImage_"), 0u);
       },
       [](LostReplyRoadsTest& test) { test.reachStorageBound(); }},
      // The full body stored as small pictures: the camera's larger retake of the front does not fit.
      {"ReviewRetakeAtTheStorageBound", Start::enrolled, noFault,
       joined({toTheHub,
               {"tap Full Body", "wait-for Section 1 Review", "wait-for-gone Loading", "tap #fullFrontBtn",
                "wait-for Retake", "tap Retake"},
               refusedCameraShot({"wait-for Section 1 Review", "wait-for-gone Loading", "snapshot-end"})}),
       {},
       [](T test) {
         toldInItsWords(test);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'surveyImage'"), 4);
         EXPECT_EQ(storedWidth(test, "frontOfYourBody"), 32) << "the front keeps the picture it had";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("FullBodyReviewViewController")) << "nothing changed to read anew";
       },
       [](LostReplyRoadsTest& test) {
         photographViews(test.server->port(), test.enrolmentToken, false, 1);
         test.reachStorageBound();
       }},
      {"ScalpCloseUpAtTheStorageBound", Start::enrolled, noFault,
       joined({toTheHub,
               {"tap 4 photos where YOUR disease is the worst", "wait-for Continue", "wait-for-gone Loading",
                "tap Continue", "wait-for Do you have eczema on the right side of your scalp?", "tap Yes", "tap Next"},
               refusedCameraShot({"wait-for-gone Loading", "snapshot-end"})}),
       {},
       [](T test) {
         toldInItsWords(test);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'surveyImage'"), 20) << "no close-up stored";
       },
       [](LostReplyRoadsTest& test) {
         photographViews(test.server->port(), test.enrolmentToken, false);
         test.reachStorageBound();
       }},
      // "son" added to the last name, the reply lost while the other phone renames the participant:
      // the account read after it holds the other phone's names, not the edit, so the edit is told
      // not saved (the study does not hold it), never failed, and the fields show the account as
      // read, the typed last name kept. The correction ("sons") reads again and goes as a new edit of the account as read.
      {"ProfileEditCorrectedAfterAnotherPhonesEdit", Start::enrolled,
       {Fault::replyLost, "POST", "users/editPatient/1", 1},
       {"tap #sideMenuBtn", "wait-for My Account", "tap My Account", "wait-for #editBtn", "tap #editBtn", "alert OK",
        "type #mLastNameTextField son", "tap #mSaveButton", "wait-for [OK] 30", "snapshot-fault", "alert OK",
        "wait-for UITextField \"Samuel\"", "type #mLastNameTextField s", "tap #mSaveButton",
        "wait-for Profile Updated successfully 30", "snapshot-end", "alert OK"},
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Your profile changes were not saved."));
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("Failed")));
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("Something went wrong")));
         EXPECT_EQ(test.text("SELECT first_name FROM users"), "Samuel") << "the other phone's edit stands";
         EXPECT_EQ(test.text("SELECT last_name FROM users"), "Weeksons") << "the correction, a new edit";
         expectKeys(test, "users/editPatient/1", 2);
       },
       nullptr, nullptr, {}, otherPhoneRenames},
  };
}

INSTANTIATE_TEST_SUITE_P(ToldInItsWords, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(toldInItsWordsRoads())), roadName);

}  // namespace
}  // namespace e2e
