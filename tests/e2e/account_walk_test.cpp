// The account and the data tab walked through the program's screens against the study server: the
// profile edited and saved (and still there after a restart), a profile photograph drawn in the
// headers (after its reply was lost and a restart too, and on another phone), an edit with a wrong
// current password refused with its reason, the notification schedule saved as one window of today
// in the zone it had (the zone picker opened and cancelled), a lab result opened with its document,
// the screening answers as the server kept them, a withdrawal signed and sent, a forgotten password
// asked for from the sign-in screen, with its mail in the server's outbox, and sign-ins the server
// refuses, each on the alert that names why.
#include <gmock/gmock.h>
#include <httplib.h>

#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/graphics/image.h"
#include "server/database.h"
#include "server/demo_study.h"
#include "tests/e2e/failing_gateway.h"
#include "tests/e2e/participant_walk.h"
#include "tests/support/pixel_probe.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

class AccountWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "lee@example.org";
  static constexpr const char* password = "Secret#90";

  std::vector<std::string> afterFirstStart(const std::vector<std::string>& steps) const {
    std::vector<std::string> script = firstStart(email, password);
    script.insert(script.end(), steps.begin(), steps.end());
    return script;
  }
};

TEST_F(AccountWalkTest, AnEditedNameIsSavedAndShownAfterARestart) {
  enrolThroughTheServer(email, password);
  ASSERT_EQ(walk(lines(afterFirstStart(
                {"tap #sideMenuBtn", "wait-for My Account", "tap My Account", "wait-for #editBtn", "tap #editBtn",
                 "alert OK", "type #mLastNameTextField son", "tap #mNewPasswordTextField", "tap #mHideInfoViewButton",
                 "tap #mSaveButton", "wait-for Profile Updated successfully", snapshot("account-1-profile-saved"),
                 "alert OK"}))),
            0)
      << output;
  study_server::Database database(folder / "server" / "study.sqlite3");
  const auto stored = database.query("SELECT first_name, last_name FROM users WHERE email = ?1", {std::string(email)});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(study_server::textOf(stored[0][1]), "Weekson");

  std::vector<std::string> second = secondStart();
  for (const std::string& line : {std::string("wait-for Sam Weekson"), snapshot("account-2-after-restart")}) {
    second.push_back(line);
  }
  ASSERT_EQ(walk(lines(second)), 0) << output;
  EXPECT_THAT(printedAt("account-2-after-restart"), HasSubstr("Sam Weekson"));
}

// The average colour of a square given in points: the middle of a picture on screen.
testing_support::Rgba averageColour(const platform::UIImage& image, const platform::CGRect& points) {
  long r = 0, g = 0, b = 0, count = 0;
  testing_support::countPixels(image, points, [&](const testing_support::Rgba& pixel) {
    r += pixel.r, g += pixel.g, b += pixel.b, ++count;
    return true;
  });
  if (count == 0) return {};
  return {static_cast<int>(r / count), static_cast<int>(g / count), static_cast<int>(b / count), 255};
}

// The middles of the header's 64-point avatar circles: Home's at (20, 92), the Data tab's at (80, 56).
constexpr platform::CGPoint homeAvatar{52, 124};
constexpr platform::CGPoint dataTabAvatar{112, 88};

// From the tabs, a photograph from the library chosen on My Account and saved.
const std::vector<std::string> profilePhotographSaved = {
    "tap #sideMenuBtn", "wait-for My Account", "tap My Account",     "wait-for #editBtn",
    "tap #editBtn",     "alert OK",            "tap #mPhotoButton",  "wait-for [Gallery]",
    "alert Gallery",    "wait-for #libraryPhoto2", "tap #libraryPhoto2", "wait-for #mSaveButton",
    "tap #mSaveButton"};

// The participant's one profile photograph as the server serves it: the picture each header should
// draw in its circle.
std::shared_ptr<platform::UIImage> storedProfilePhotograph(const std::filesystem::path& serverFolder, int port) {
  std::string stored;
  {
    study_server::Database database(serverFolder / "study.sqlite3");
    const auto rows = database.query("SELECT stored_name FROM files WHERE kind = 'profilePhoto'", {});
    EXPECT_EQ(rows.size(), 1u) << "one photograph saved";
    if (rows.empty()) return nullptr;
    stored = study_server::textOf(rows[0][0]);
  }
  httplib::Client client("127.0.0.1", port);
  const auto served = client.Get("/pictures/" + stored);
  if (!served || served->status != 200) return nullptr;
  return platform::UIImage::fromData(platform::Data(served->body.begin(), served->body.end()));
}

// Whether the snapshot `file` draws `photograph` in the avatar circle around `avatar`: the middle
// of the circle and the middle of the photograph agree in colour, where the default avatar does not.
testing::AssertionResult drawsPhotograph(const std::string& file, const platform::UIImage& photograph,
                                         platform::CGPoint avatar) {
  std::ifstream stream(file, std::ios::binary);
  const auto screen = platform::UIImage::fromData(platform::Data(std::istreambuf_iterator<char>(stream), {}));
  if (!screen) return testing::AssertionFailure() << "no snapshot " << file;
  const platform::CGSize size = photograph.size();
  const testing_support::Rgba expected =
      averageColour(photograph, {size.width * 0.4, size.height * 0.4, size.width * 0.2, size.height * 0.2});
  const platform::CGFloat pixelsPerPoint = screen->size().width / 390;  // a snapshot's bitmap is at the screen's scale
  const testing_support::Rgba shown = averageColour(
      *screen, {(avatar.x - 6) * pixelsPerPoint, (avatar.y - 6) * pixelsPerPoint, 12 * pixelsPerPoint, 12 * pixelsPerPoint});
  if (shown.near(expected, 40)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << file << " shows " << shown << " where the photograph is " << expected;
}

// A photograph chosen on My Account is saved; the server hands out its address as plain http on
// this machine, and Home draws it in the header's circle.
TEST_F(AccountWalkTest, ASavedProfilePhotographIsDrawnOnHome) {
  enrolThroughTheServer(email, password);
  std::vector<std::string> steps = profilePhotographSaved;
  steps.insert(steps.end(), {"wait-for Profile Updated successfully", "alert OK", "tap #backBtn", "wait-for [NO]",
                             "alert NO", "wait-for POEM", snapshot("account-photo-on-home")});
  ASSERT_EQ(walk(lines(afterFirstStart(steps))), 0) << output;
  const auto photograph = storedProfilePhotograph(folder / "server", server->port());
  ASSERT_TRUE(photograph);
  EXPECT_TRUE(drawsPhotograph(picture("account-photo-on-home"), *photograph, homeAvatar));
}

// The profile edit's reply lost: the account read after the failure brings the photograph, so Home
// draws it after a restart; then the participant signs in on another phone, whose sign-in reply
// brings it, and that phone's Home and Data tab draw it too.
TEST_F(AccountWalkTest, AProfilePhotographWhoseReplyWasLostIsDrawnAfterARestartAndOnAnotherPhone) {
  enrolThroughTheServer(email, password);
  FailingGateway gateway(server->port());
  programBaseURL = gateway.baseURL();
  gateway.loseReply("POST", "users/editPatient/1", 1);
  std::vector<std::string> steps = profilePhotographSaved;
  steps.insert(steps.end(), {"wait-for [OK]", snapshot("account-photo-reply-lost"), "alert OK"});
  ASSERT_EQ(walk(lines(afterFirstStart(steps))), 0) << output;
  EXPECT_EQ(gateway.lostReplies(), 1);

  // From here the program reaches the server itself, whose pictures it loads over plain http from
  // the back end's own origin only.
  programBaseURL.clear();
  std::vector<std::string> restarted = secondStart();
  restarted.push_back(snapshot("account-photo-after-restart"));
  ASSERT_EQ(walk(lines(restarted)), 0) << output;

  std::filesystem::rename(folder / "phone", folder / "first-phone");
  std::filesystem::create_directories(folder / "phone");
  ASSERT_EQ(walk(lines(afterFirstStart({snapshot("account-photo-other-phone"), "tap Data", "wait-for Sync Data",
                                        snapshot("account-photo-other-phone-data")}))),
            0)
      << output;

  const auto photograph = storedProfilePhotograph(folder / "server", server->port());
  ASSERT_TRUE(photograph);
  EXPECT_TRUE(drawsPhotograph(picture("account-photo-after-restart"), *photograph, homeAvatar));
  EXPECT_TRUE(drawsPhotograph(picture("account-photo-other-phone"), *photograph, homeAvatar));
  EXPECT_TRUE(drawsPhotograph(picture("account-photo-other-phone-data"), *photograph, dataTabAvatar));
}

// A wrong current password is named on the profile screen, and the server keeps the password
// and the names it had.
TEST_F(AccountWalkTest, AWrongCurrentPasswordIsNamedAndChangesNothing) {
  enrolThroughTheServer(email, password);
  const auto account = [this] {
    study_server::Database database(folder / "server" / "study.sqlite3");
    const auto rows =
        database.query("SELECT last_name, password_hash FROM users WHERE email = ?1", {std::string(email)});
    return rows.empty() ? std::string() : study_server::textOf(rows[0][0]) + " " + study_server::textOf(rows[0][1]);
  };
  const std::string before = account();
  ASSERT_EQ(walk(lines(afterFirstStart(
                {"tap #sideMenuBtn", "wait-for My Account", "tap My Account", "wait-for #editBtn", "tap #editBtn",
                 "alert OK", "type #mLastNameTextField son", "type #mOldPasswordTextField Secret#91",
                 "type #mNewPasswordTextField Changed#34", "tap #mHideInfoViewButton",
                 "type #mReenterPasswordTextField Changed#34", "tap #mSaveButton",
                 "wait-for The current password is not correct", snapshot("account-1a-wrong-current-password"),
                 "alert OK"}))),
            0)
      << output;
  const std::string shown = printedAt("account-1a-wrong-current-password");
  EXPECT_THAT(shown, HasSubstr("Failed"));
  EXPECT_THAT(shown, Not(HasSubstr("Something went wrong")));
  EXPECT_EQ(account(), before) << "the same last name and password";
}

TEST_F(AccountWalkTest, TheScheduleIsSavedAsAWindowOfOneDay) {
  enrolThroughTheServer(email, password);
  ASSERT_EQ(walk(lines(afterFirstStart(
                {"tap #sideMenuBtn", "wait-for Settings", "tap Settings", "wait-for Choose when notifications may arrive",
                 "tap Choose when notifications may arrive", "wait-for 08:00", "tap #timeZoneBtn",
                 "type #timeZoneSearchField Tokyo", "wait-for Asia/Tokyo", snapshot("account-3-time-zone-picker"),
                 "tap Cancel", "wait-for-gone Asia/Tokyo", "tap #fromTimeBtn", "tap #doneBtn",
                 "tap #saveBtn", "wait-for Notification schedule saved", snapshot("account-3-schedule-saved"),
                 "alert OK"}))),
            0)
      << output;
  const auto schedules = storedRecords("notificationSchedule");
  ASSERT_EQ(schedules.size(), 1u);
  const std::string start = schedules[0].value("startDate", "");
  const std::string end = schedules[0].value("endDate", "");
  ASSERT_EQ(start.size(), 19u) << schedules[0].dump();
  ASSERT_EQ(end.size(), 19u) << schedules[0].dump();
  EXPECT_EQ(end.substr(0, 10), start.substr(0, 10)) << "the kept end is on the picked start's day";
  EXPECT_EQ(end.substr(11), "20:00:00");
  EXPECT_EQ(schedules[0].value("timezone", ""), "UTC") << "the cancelled picker changed nothing";
  EXPECT_THAT(printedAt("account-3-schedule-saved"), HasSubstr("UTC"));
}

TEST_F(AccountWalkTest, TheScreeningAnswersShowWhatTheServerKept) {
  enrolThroughTheServer(email, password);
  const auto& questions = study_server::demoQuestions("screening");
  ASSERT_FALSE(questions.empty());
  ASSERT_EQ(walk(lines(afterFirstStart(
                {"tap #sideMenuBtn", "wait-for Settings", "tap Settings", "wait-for Screening Answers",
                 "tap Screening Answers", "wait-for " + questions[0].text, "wait-for-gone Loading",
                 snapshot("account-4-screening-answers")}))),
            0)
      << output;
  study_server::Database database(folder / "server" / "study.sqlite3");
  const auto stored = database.query(
      "SELECT a.position, a.answer, a.description FROM answers a JOIN users u ON u.id = a.user_id "
      "WHERE u.email = ?1 AND a.questionnaire = 'screening' ORDER BY a.position",
      {std::string(email)});
  ASSERT_FALSE(stored.empty());
  const std::string screen = printedAt("account-4-screening-answers");
  for (const auto& row : stored) {
    const auto position = static_cast<std::size_t>(study_server::integerOf(row[0]));
    ASSERT_LT(position, questions.size());
    const std::string description = study_server::textOf(row[2]);
    SCOPED_TRACE(questions[position].text);
    EXPECT_THAT(screen, HasSubstr(questions[position].text));
    EXPECT_THAT(screen, HasSubstr(description.empty() ? study_server::textOf(row[1]) : description));
  }
}

TEST_F(AccountWalkTest, AWithdrawalIsKeptWithItsReasonAndSignatureAndEndsTheSession) {
  enrolThroughTheServer(email, password);
  ASSERT_EQ(walk(lines(afterFirstStart(
                {"tap #sideMenuBtn", "wait-for My Account", "tap My Account", "wait-for #deactivateBtn",
                 "tap #deactivateBtn", "wait-for want to end my participation", "type #reasonTextView Moving abroad",
                 "draw #signatureView", snapshot("account-5-withdrawal"), "tap #doneBtn", "scroll #scrollView bottom", "tap #submitBtn",
                 "wait-for LoginViewController", snapshot("account-6-withdrawn")}))),
            0)
      << output;
  const auto withdrawals = storedRecords("withdrawal");
  ASSERT_EQ(withdrawals.size(), 1u);
  EXPECT_EQ(withdrawals[0].value("reason", ""), "Moving abroad");
  EXPECT_FALSE(withdrawals[0].value("signature", "").empty()) << withdrawals[0].dump();
  study_server::Database database(folder / "server" / "study.sqlite3");
  const auto stored = database.query("SELECT withdrawn FROM users WHERE email = ?1", {std::string(email)});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(study_server::integerOf(stored[0][0]), 1);
  EXPECT_THAT(printedAt("account-6-withdrawn"), Not(HasSubstr("Withdraw from Study")));
}

TEST_F(AccountWalkTest, AForgottenPasswordIsAskedForAndTheSignInStays) {
  enrolThroughTheServer(email, password);
  ASSERT_EQ(walk(lines({"type #securityKeyTextField " + std::string(accessCode), "tap #submitBtn",
                        "wait-for #forgotPassBtn", "tap #forgotPassBtn", "wait-for #emailAddressTextField",
                        "type #emailAddressTextField " + std::string(email), "tap #submitBtn",
                        "wait-for The password reset link has been sent to your email.",
                        snapshot("account-7-password-asked-for"), "alert Ok", "wait-for #logInButton"})),
            0)
      << output;
  EXPECT_THAT(server->console(), HasSubstr("POST /api/password/forget-password 200"));
  EXPECT_THAT(screenAfter("alert Ok"), HasSubstr("LoginViewController"));
  // The mail the study would send is in the server's outbox, with a link the server answers.
  std::vector<std::filesystem::path> mails;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "server" / "outbox")) mails.push_back(entry.path());
  ASSERT_EQ(mails.size(), 1u);
  std::ifstream file(mails[0]);
  const std::string mail{std::istreambuf_iterator<char>(file), {}};
  EXPECT_THAT(mail, HasSubstr("To: " + std::string(email) + "\r\n"));
  const std::string prefix = server->baseURL() + "/password/reset?token=";
  const auto link = mail.find(prefix);
  ASSERT_NE(link, std::string::npos) << mail;
  httplib::Client client("127.0.0.1", server->port());
  const auto page = client.Get(mail.substr(link + server->baseURL().size(), mail.find("\r\n", link) - link -
                                                                                server->baseURL().size()));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_THAT(page->body, HasSubstr("Choose a new password"));
}

// A sign-in the server refuses ends on the alert that names why, and opens no session.
TEST_F(AccountWalkTest, ARefusedSignInShowsTheServersReason) {
  enrolThroughTheServer(email, password);
  enrolThroughTheServer("left@example.org", password);
  {
    study_server::Database database(folder / "server" / "study.sqlite3");
    database.run("UPDATE users SET withdrawn = 1 WHERE email = 'left@example.org'");
    database.run("DELETE FROM sessions");
  }
  struct Refusal {
    const char* step;
    std::string email;
    std::string password;
    std::string alert;
  };
  const Refusal refusals[] = {
      {"account-8-wrong-password", email, "Secret#91", "Bad credentials"},
      {"account-9-unknown-participant", "nobody@example.org", password, "User not found"},
      {"account-10-withdrawn", "left@example.org", password,
       "Your account is deactivated. Please contact the study team if you wish to rejoin."}};
  bool gate = true;
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.step);
    std::vector<std::string> script;
    if (gate) script = {"type #securityKeyTextField " + std::string(accessCode), "tap #submitBtn"};
    gate = false;
    for (const std::string& line :
         {std::string("wait-for #logInButton"), "type #emailAddressTextField " + refusal.email,
          "type #passwordTextField " + refusal.password, std::string("tap #logInButton"), "wait-for " + refusal.alert,
          snapshot(refusal.step), std::string("alert Retry"), std::string("wait-for #logInButton")}) {
      script.push_back(line);
    }
    ASSERT_EQ(walk(lines(script)), 0) << output;
    const std::string shown = printedAt(refusal.step);
    EXPECT_THAT(shown, HasSubstr("\"" + refusal.alert + "\""));
    EXPECT_THAT(shown, Not(HasSubstr("Request is taking longer than expected")));
    EXPECT_THAT(screenAfter("alert Retry"), HasSubstr("LoginViewController"));
    study_server::Database database(folder / "server" / "study.sqlite3");
    EXPECT_EQ(study_server::integerOf(database.query("SELECT COUNT(*) FROM sessions").at(0).at(0)), 0);
  }
}

TEST_F(AccountWalkTest, ALabResultOpensItsDocument) {
  enrolThroughTheServer(email, password);
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  std::strftime(today, sizeof today, "%b-%d-%Y", &parts);
  ASSERT_EQ(walk(lines(afterFirstStart({"tap Data", "wait-for Lab Results", "tap Lab Results",
                                        "wait-for " + std::string(today), "tap " + std::string(today),
                                        "wait-for View Attachment", "tap View Attachment", "wait-for #web_view",
                                        "wait-for-gone Loading", "wait-for Demo lab result",
                                        snapshot("account-4-lab-document")}))),
            0)
      << output;
  EXPECT_THAT(printedAt("account-4-lab-document"), Not(HasSubstr("Document not available")));
  EXPECT_THAT(printedAt("account-4-lab-document"), Not(HasSubstr("could not be loaded")));

  // The address the result names is a document anyone holding it can open, as the viewer does.
  const nlohmann::json results = storedData(email, password, "GET", "patientLabTests/getPatientLabTests");
  ASSERT_TRUE(results.is_array() && results.size() == 1u) << results.dump();
  const std::string address = results[0].value("fileName", "");
  ASSERT_TRUE(address.starts_with(server->baseURL())) << address;
  httplib::Client client("127.0.0.1", server->port());
  const auto document = client.Get(address.substr(server->baseURL().size()));
  ASSERT_TRUE(document && document->status == 200);
  EXPECT_EQ(document->get_header_value("Content-Type"), "application/pdf");
  EXPECT_TRUE(document->body.starts_with("%PDF-1.4")) << document->body.substr(0, 20);
}

}  // namespace
}  // namespace e2e
