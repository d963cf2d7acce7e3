#include "src/account/my_account_view_controller.h"

#include <gmock/gmock.h>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/user_defaults.h"
#include "platform/net/reachability.h"
#include "platform/ui/packages/remote_image_loader.h"
#include "src/components/submit_in_doubt.h"
#include "src/network/kept_things.h"
#include "src/network/reply_texts.h"
#include "tests/support/owed_words.h"
#include "tests/src/account/account_screen_test.h"

namespace app {
namespace {

using platform::UserDefaults;
using testing::HasSubstr;
using testing::StartsWith;
using testing_support::ScriptedReply;

constexpr const char* editPath = "/api/users/editPatient/7";
constexpr const char* recordReply = R"({"data":{"id":7,"firstName":"Alex","lastName":"Morgan Lee",
    "email":"alex@example.org","authToken":"token-2","imageUrl":"https://img.example.org/7.png","roles":[]}})";

// The account read as holding the photograph named `photo`.
ScriptedReply accountWithPhoto(const char* photo) {
  return ScriptedReply(200, std::string(R"({"data":{"firstName":"Alex","lastName":"Morgan Lee","imageName":")") +
                                photo + R"("}})");
}

class MyAccountTest : public AccountScreenTest {
 protected:
  std::shared_ptr<MyAccountViewController> openAccount() {
    return pushScreen<MyAccountViewController>("MyAccount", "MyAccountViewController");
  }
  void startEditing() {
    tap("#editBtn");
    EXPECT_EQ(alertMessage(), "Editing is enabled");
    tapAlertButton("OK");
  }
  const testing_support::ReceivedPart* part(const testing_support::ReceivedRequest& request, const std::string& name) {
    for (const auto& each : request.parts) {
      if (each.name == name) return &each;
    }
    return nullptr;
  }
  // Opens the library from the photo button; the picker it shows.
  std::shared_ptr<platform::UIImagePickerController> openLibrary(MyAccountViewController& screen) {
    tap("#mPhotoButton");
    tapAlertButton("Gallery");
    return std::dynamic_pointer_cast<platform::UIImagePickerController>(screen.presentedViewController());
  }
  // Types the current password and the new one twice, as a password change is given.
  void typePasswordChange() {
    ASSERT_TRUE(driver.type("#mOldPasswordTextField", "Old pass 1"));
    ASSERT_TRUE(driver.type("#mNewPasswordTextField", "Abcdef#1"));
    ASSERT_TRUE(driver.type("#mReenterPasswordTextField", "Abcdef#1"));
    settle();
  }
  // Saves and waits for the outcome's alert.
  void save(MyAccountViewController& screen) {
    tap("#mSaveButton");
    awaitReply(screen);
    alertTitle();
  }
};

TEST_F(MyAccountTest, AnUneditedSaveKeepsANameOfThreeWordsWhole) {
  backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, recordReply));
  auto screen = openAccount();
  EXPECT_EQ(screen->mFirstNameTextField->text(), "Alex");
  EXPECT_EQ(screen->mLastNameTextField->text(), "Morgan Lee");
  EXPECT_EQ(screen->mEmailTextView->text(), "alex@example.org");
  EXPECT_TRUE(screen->mSaveButton->isHidden()) << "the profile opens read-only";
  EXPECT_FALSE(screen->mFirstNameTextField->isUserInteractionEnabled());

  startEditing();
  save(*screen);
  EXPECT_EQ(driver.alert()->title, "Success");
  EXPECT_EQ(alertMessage(), "Profile Updated successfully");
  const auto sent = requestsTo(editPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].headers.value("Authorization"), "Bearer token-1");
  EXPECT_EQ(part(sent[0], "firstName")->content, "Alex");
  EXPECT_EQ(part(sent[0], "lastName")->content, "Morgan Lee");
  EXPECT_EQ(part(sent[0], "oldPassword"), nullptr) << "no password change asked for";
  EXPECT_EQ(part(sent[0], "newPassword")->content, "");
  ASSERT_NE(part(sent[0], "file"), nullptr);
  EXPECT_EQ(part(sent[0], "file")->fileName, "");
  EXPECT_EQ(part(sent[0], "file")->content, "");
  EXPECT_EQ(UserDefaults::standard().stringForKey(SessionKey::userName), "Alex Morgan Lee");
  EXPECT_EQ(SessionStore::accessToken(), "token-2");
  EXPECT_EQ(UserDefaults::standard().stringForKey(SessionKey::imageURL), "https://img.example.org/7.png");
  EXPECT_FALSE(loggedAny("token-2")) << "the reply carries the token and is never printed";
}

// A phone that kept only the joined "userName" shows nothing it would have to guess: the fields
// wait for the account's own names, and an unedited save sends them back as they are.
TEST_F(MyAccountTest, TheNameFieldsShowTheAccountsOwnNamesAndAnUneditedSaveKeepsThem) {
  auto& defaults = UserDefaults::standard();
  defaults.set(std::string("Mary Ann Smith"), SessionKey::userName);
  defaults.removeObject(SessionKey::firstName);
  defaults.removeObject(SessionKey::lastName);
  backEnd.reply("POST", "users/getAccountSettingData",
                ScriptedReply(200, R"({"data":{"id":7,"firstName":"Mary Ann","lastName":"Smith"}})"));
  backEnd.reply("POST", "users/editPatient/7",
                ScriptedReply(200, R"({"data":{"id":7,"firstName":"Mary Ann","lastName":"Smith","roles":[]}})"));
  auto screen = openAccount();
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return screen->mLastNameTextField->text() == "Smith"; }));
  EXPECT_EQ(screen->mFirstNameTextField->text(), "Mary Ann");
  EXPECT_EQ(storedAccountNames(), (AccountNames{"Mary Ann", "Smith"}));

  startEditing();
  save(*screen);
  const auto sent = requestsTo(editPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(part(sent[0], "firstName")->content, "Mary Ann");
  EXPECT_EQ(part(sent[0], "lastName")->content, "Smith");
  EXPECT_TRUE(requestsTo("/api/users/getAccountSettingData").at(0).headers.value("Idempotency-Key") == std::nullopt)
      << "a read carries no key";
}

TEST_F(MyAccountTest, APasswordChangeAndAPhotoTravelWithValuesUnchanged) {
  backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, recordReply));
  auto screen = openAccount();
  startEditing();
  auto picker = openLibrary(*screen);
  ASSERT_TRUE(picker);
  picker->simulatePickFromLibrary();
  settle();
  ASSERT_TRUE(screen->selectedImage);
  EXPECT_EQ(screen->userImageView->image(), screen->selectedImage);

  // A name may hold what a multipart body uses itself.
  const std::string oddName = "Al\"ex\r\n--velm.boundary.0\r\nContent-Disposition: form-data; name=\"x\"";
  screen->mFirstNameTextField->setText(oddName);
  typePasswordChange();
  save(*screen);
  EXPECT_EQ(driver.alert()->title, "Success");
  const auto sent = requestsTo(editPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(part(sent[0], "firstName")->content, oddName);
  EXPECT_EQ(part(sent[0], "oldPassword")->content, "Old pass 1");
  EXPECT_EQ(part(sent[0], "newPassword")->content, "Abcdef#1");
  const auto* file = part(sent[0], "file");
  ASSERT_NE(file, nullptr);
  EXPECT_THAT(file->fileName, testing::MatchesRegex("image[0-9]+\\.png"));
  EXPECT_EQ(file->contentType, "application/octet-stream");
  EXPECT_THAT(file->content, StartsWith("\xFF\xD8")) << "the photo goes as JPEG bytes";
  EXPECT_FALSE(loggedAny("Abcdef#1"));

  dismissAlert();
  EXPECT_TRUE(screen->selectedImage == nullptr) << "stored: no photograph left to save";
  save(*screen);
  ASSERT_EQ(requestsTo(editPath).size(), 2u);
  EXPECT_TRUE(part(requestsTo(editPath).back(), "file")->content.empty()) << "the stored photograph goes once";
}

TEST_F(MyAccountTest, AReplyWithAnErrorChangesNoKey) {
  backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, R"({"data":{"firstName":"Eve","roles":[]},
                                       "error":{"code":400,"message":"Old password is incorrect"}})"));
  auto screen = openAccount();
  startEditing();
  save(*screen);
  EXPECT_EQ(driver.alert()->title, "Failed");
  EXPECT_EQ(alertMessage(), "Old password is incorrect");
  EXPECT_EQ(UserDefaults::standard().stringForKey(SessionKey::userName), "Alex Morgan Lee");
  EXPECT_EQ(SessionStore::accessToken(), "token-1");
}

TEST_F(MyAccountTest, AReplyWritesOnlyTheKeysItCarries) {
  backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, R"({"data":{"firstName":"Alexa","roles":[]}})"));
  auto screen = openAccount();
  startEditing();
  save(*screen);
  EXPECT_EQ(driver.alert()->title, "Success");
  EXPECT_EQ(SessionStore::accessToken(), "token-1") << "a reply without a token keeps the participant signed in";
  EXPECT_EQ(UserDefaults::standard().stringForKey(SessionKey::userId), "7");
  EXPECT_EQ(UserDefaults::standard().stringForKey(SessionKey::emailID), "alex@example.org");
  EXPECT_EQ(UserDefaults::standard().stringForKey(SessionKey::userName), "Alexa ");
  EXPECT_FALSE(UserDefaults::standard().boolForKey(SessionKey::isNewUser));
}

// A refusal without the account record is told in the back end's words (a lost reply is no failure:
// see the tests below); one refused as too late
// ends the edit's key and reads the account as it stands, so the next Save is a new edit.
TEST_F(MyAccountTest, FailedUploadsTellTheParticipant) {
  struct Case {
    ScriptedReply reply;
    const char* message;
    bool newKeyAfter = false;
  };
  const Case cases[] = {
      {ScriptedReply(507, R"({"error":{"code":507,"message":"No room now"}})"), "No room now"},
      {ScriptedReply(409, R"({"error":{"code":409,"message":"Something has been changed since"}})"),
       "Something has been changed since", true},
  };
  auto screen = openAccount();
  startEditing();
  for (const Case& c : cases) {
    backEnd.reply("POST", "users/editPatient/7", c.reply);
    const std::size_t reads = requestsTo("/api/users/getAccountSettingData").size();
    save(*screen);
    EXPECT_EQ(driver.alert()->title, "Failed") << c.message;
    EXPECT_EQ(alertMessage(), c.message);
    dismissAlert();
    backEnd.reply("POST", "users/editPatient/7", ScriptedReply(400, R"({"error":{"code":400,"message":"No"}})"));
    save(*screen);
    dismissAlert();
    const auto sent = requestsTo(editPath);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 1].headers.value("Idempotency-Key") != sent[sent.size() - 2].headers.value("Idempotency-Key"),
              c.newKeyAfter)
        << c.message;
    if (c.newKeyAfter) {
      EXPECT_TRUE(testing_support::waitOnMainLoop(
          [&] { return requestsTo("/api/users/getAccountSettingData").size() > reads; }))
          << "the account read as it stands";
    }
  }
  EXPECT_EQ(SessionStore::accessToken(), "token-1");
}

// A reply the phone cannot read (none at all, or no JSON) tells nothing of the edit, which may be
// stored: it is in doubt, never "Failed", and goes again only after a read, under its own key.
TEST_F(MyAccountTest, AReplyThatCannotBeReadLeavesTheEditInDoubt) {
  backEnd.reply("POST", "users/getAccountSettingData",
                ScriptedReply(200, R"({"data":{"firstName":"Alex","lastName":"Morgan Lee"}})"));
  auto screen = openAccount();
  startEditing();
  std::string lastName = "Morgan Lee";
  for (const ScriptedReply& unreadable :
       {ScriptedReply(200, "<html>busy</html>"), ScriptedReply(200, ""), ScriptedReply(502, "")}) {
    lastName += "-Hart";
    screen->mLastNameTextField->setText(lastName);
    backEnd.reply("POST", "users/editPatient/7", unreadable);
    const std::size_t reads = requestsTo("/api/users/getAccountSettingData").size();
    save(*screen);
    EXPECT_EQ(alertTitle(), "Your profile changes were not saved.");
    EXPECT_EQ(alertMessage(), notSavedMessage);
    dismissAlert();
    EXPECT_GT(requestsTo("/api/users/getAccountSettingData").size(), reads) << "read before anything was told";

    backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, recordReply));
    save(*screen);
    EXPECT_EQ(alertTitle(), "Success");
    dismissAlert();
    const auto sent = requestsTo(editPath);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 1].headers.value("Idempotency-Key"),
              sent[sent.size() - 2].headers.value("Idempotency-Key"));
  }
}

// An edit whose reply never came may have been stored: the account is read before anything is
// told. Read as something else (another phone's names), the edit is told it may have been saved,
// never failed; the names and photograph the app shows follow the read, the form keeps what was
// typed, and Save reads again before it sends the edit as it went, under the same key.
TEST_F(MyAccountTest, AfterALostReplyTheProfileIsReadBeforeAnythingIsToldAndAgainBeforeItGoes) {
  backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, recordReply).droppedAfter(0));
  // The account as the screen opens, then as the lost edit and someone else's left it. The
  // opening read answers last, as a slow reply may: it must not take back what the later read told.
  const auto elsewhere = ScriptedReply(200, R"({"data":{"firstName":"Alexa","lastName":"Morgan",
      "imageUrl":"https://img.example.org/7b.png","imageName":"7b.png"}})");
  backEnd.replyInTurn("POST", "users/getAccountSettingData",
                      {ScriptedReply(200, R"({"data":{"firstName":"Alex","lastName":"Morgan Lee"}})").delayedBy(1),
                       elsewhere, elsewhere});
  auto screen = openAccount();
  startEditing();
  screen->mFirstNameTextField->setText("Alexa");
  screen->mLastNameTextField->setText("Morgan Lee-Hart");
  save(*screen);
  EXPECT_EQ(alertTitle(), "Your profile changes were not saved.");
  EXPECT_EQ(alertMessage(), notSavedMessage);
  dismissAlert();
  EXPECT_TRUE(testing_support::waitOnMainLoop(
      [&] { return UserDefaults::standard().stringForKey(SessionKey::imageURL) == "https://img.example.org/7b.png"; }));
  EXPECT_TRUE(testing_support::awaitRepliesHandled());
  EXPECT_EQ(UserDefaults::standard().stringForKey(SessionKey::userName), "Alexa Morgan");
  EXPECT_EQ(screen->mFirstNameTextField->text(), "Alexa");
  EXPECT_EQ(screen->mLastNameTextField->text(), "Morgan Lee-Hart") << "the form keeps what was typed";
  EXPECT_EQ(requestsTo("/api/qir/authenticate").size(), 0u) << "no password to check";

  backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, recordReply));
  save(*screen);
  EXPECT_EQ(alertTitle(), "Success");
  EXPECT_EQ(requestsTo("/api/users/getAccountSettingData").size(), 3u) << "read again before it went";
  const auto sent = requestsTo(editPath);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(sent[0].headers.value("Idempotency-Key"));
  EXPECT_EQ(sent[1].headers.value("Idempotency-Key"), sent[0].headers.value("Idempotency-Key"));
}

// An edit in doubt when the program ends is named at the next start by what it changes, and stays
// in doubt, read for before it goes again.
TEST_F(MyAccountTest, AnEditInDoubtWhenTheProgramEndsIsNamedAtTheNextStart) {
  backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, recordReply).droppedAfter(0));
  backEnd.replyInTurn("POST", "users/getAccountSettingData",
                      {ScriptedReply(200, R"({"data":{"firstName":"Alex","lastName":"Morgan Lee"}})"),
                       ScriptedReply(200, "").droppedAfter(0)});
  auto screen = openAccount();
  startEditing();
  screen->mFirstNameTextField->setText("Alexa");
  save(*screen);
  EXPECT_THAT(alertTitle(), HasSubstr("may have been saved"));
  const auto data = platform::AppFolders::dataRoot();
  platform::AppFolders::setDataRoot(data / "elsewhere");
  KeptThings::shared();
  platform::AppFolders::setDataRoot(data);
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(),
            std::vector<std::string>{std::string("Your profile changes may have been saved. ") +
                                     reply_texts::formThingInDoubtAtTheEnd});
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK().empty()) << "told once";

  // My Account opened again: a read without the new name tells nothing and the edit stays in
  // doubt, nor does one while the participant types the new name again (the name is theirs, not
  // the account's); one that shows it held tells it saved, once.
  navigation->popViewController(false);
  settle();
  const auto reopened = [&](ScriptedReply read, bool typeAgain) {
    backEnd.reply("POST", "users/getAccountSettingData", read.heldUntilReleased());
    auto again = openAccount();
    if (typeAgain) {
      startEditing();
      again->mFirstNameTextField->setText("Alexa");
    }
    backEnd.server.releaseHeldReplies();
    EXPECT_TRUE(testing_support::awaitRepliesHandled());
    const std::string told = driver.currentAlert() ? alertTitle() : "";
    if (driver.currentAlert()) dismissAlert();
    navigation->popViewController(false);
    settle();
    return told;
  };
  const auto alex = ScriptedReply(200, R"({"data":{"firstName":"Alex","lastName":"Morgan Lee"}})");
  const auto alexa = ScriptedReply(200, R"({"data":{"firstName":"Alexa","lastName":"Morgan Lee"}})");
  EXPECT_EQ(reopened(alex, false), "");
  EXPECT_EQ(reopened(alex, true), "");
  EXPECT_EQ(reopened(alexa, false), "Your profile changes are saved.");
  EXPECT_EQ(reopened(alexa, false), "") << "told once";
  EXPECT_EQ(requestsTo(editPath).size(), 1u) << "nothing sent again";
}

// A password change whose reply was lost is never sent again to learn its fate: no read shows a
// password, so a sign-in with the new one tells whether it is in force, beside the account read.
// Signing in, it is told updated and the spent passwords leave the form; refused, or the sign-in
// failing, it is told it may have been saved, the fields kept, and the next Save checks again
// before it sends anything. The sign-in's session is never the phone's. The back end's "already
// changed" is told under a title that says so.
TEST_F(MyAccountTest, APasswordChangeWhoseReplyWasLostIsSettledByASignInWithTheNewPassword) {
  const auto lost = ScriptedReply(200, recordReply).droppedAfter(0);
  const auto signsIn = ScriptedReply(200, R"({"data":{"authToken":"other-session","firstName":"Alex"}})");
  const auto refused = ScriptedReply(401, R"({"error":{"code":401,"message":"Bad credentials"}})");
  const auto lockedOut = ScriptedReply(429, R"({"error":{"code":429,"message":"Bad credentials were entered too )"
                                            R"(many times. Please wait 15 minutes before signing in again."}})");
  const auto alreadyChanged = ScriptedReply(409, R"({"data":{"firstName":"Alex","roles":[]},
      "error":{"code":409,"message":"Your password has already been changed to this new password"}})");
  backEnd.reply("POST", "users/getAccountSettingData",
                ScriptedReply(200, R"({"data":{"firstName":"Alex","lastName":"Morgan Lee"}})"));
  struct Case {
    std::vector<ScriptedReply> edits;
    std::vector<ScriptedReply> signIns;
    std::size_t calls;
    const char* title;
    bool passwordsKept;
  };
  const std::string inDoubt = "Your new password may have been saved";
  const Case cases[] = {
      {{lost}, {signsIn}, 1, "Success", false},
      {{alreadyChanged}, {}, 1, "Password Already Changed", true},
      {{lost}, {refused}, 1, "Your new password was not saved.", true},
      // In doubt still: the Save reads first, the sign-in fails, and nothing goes.
      {{}, {ScriptedReply(200, "").droppedAfter(0)}, 0, inDoubt.c_str(), true},
      // A wait after too many tries names bad credentials, yet tells nothing of the password.
      {{}, {lockedOut}, 0, inDoubt.c_str(), true},
      {{}, {signsIn}, 0, "Success", false},
  };
  auto screen = openAccount();
  startEditing();
  const auto passwordsShown = [&] {
    std::string shown;
    for (const auto& field :
         {screen->mOldPasswordTextField, screen->mNewPasswordTextField, screen->mReenterPasswordTextField}) {
      shown += field->text().value_or("");
    }
    return shown;
  };
  for (const Case& c : cases) {
    if (passwordsShown().empty()) {
      typePasswordChange();
    }
    if (!c.edits.empty()) backEnd.replyInTurn("POST", "users/editPatient/7", c.edits);
    if (!c.signIns.empty()) backEnd.replyInTurn("POST", "qir/authenticate", c.signIns);
    const std::size_t before = requestsTo(editPath).size();
    tap("#mSaveButton");
    EXPECT_TRUE(testing_support::awaitRepliesHandled());
    EXPECT_EQ(alertTitle(), c.title);
    EXPECT_THAT(alertMessage(), testing::Not(HasSubstr("Failed")));
    dismissAlert();
    EXPECT_EQ(requestsTo(editPath).size(), before + c.calls) << c.title;
    EXPECT_EQ(passwordsShown().empty(), !c.passwordsKept) << c.title;
  }
  EXPECT_EQ(driver.currentAlert(), nullptr) << "one outcome told for each Save";
  const auto checks = requestsTo("/api/qir/authenticate");
  ASSERT_EQ(checks.size(), 5u);
  EXPECT_EQ(checks[0].json->value("email", ""), "alex@example.org");
  EXPECT_EQ(checks[0].json->value("password", ""), "Abcdef#1") << "the new password";
  EXPECT_EQ(SessionStore::accessToken(), "token-1") << "the phone keeps its own session";

  backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, recordReply));
  save(*screen);
  ASSERT_NE(part(requestsTo(editPath).back(), "newPassword"), nullptr);
  EXPECT_EQ(part(requestsTo(editPath).back(), "newPassword")->content, "") << "no password sent again";
  EXPECT_EQ(part(requestsTo(editPath).back(), "oldPassword"), nullptr);
}

// Each check is a real sign-in, and a wrong password counts towards the account's lock: the screen
// coming back while a password change is in doubt reads the account plainly, and only the read
// right after the loss and a Save sign in with the new password.
TEST_F(MyAccountTest, ComingBackWhileAPasswordChangeIsInDoubtSignsInWithNothing) {
  backEnd.reply("POST", "users/getAccountSettingData",
                ScriptedReply(200, R"({"data":{"firstName":"Alex","lastName":"Morgan Lee"}})"));
  backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, recordReply).droppedAfter(0));
  backEnd.reply("POST", "qir/authenticate",
                ScriptedReply(401, R"({"error":{"code":401,"message":"Bad credentials"}})"));
  auto screen = openAccount();
  startEditing();
  typePasswordChange();
  save(*screen);
  EXPECT_EQ(alertTitle(), "Your new password was not saved.");
  dismissAlert();
  EXPECT_EQ(requestsTo("/api/qir/authenticate").size(), 1u) << "the read after the loss";

  const std::size_t reads = requestsTo("/api/users/getAccountSettingData").size();
  for (int visit = 0; visit < 3; ++visit) {
    navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
    navigation->popViewController(false);
    EXPECT_TRUE(testing_support::awaitRepliesHandled());
  }
  EXPECT_EQ(requestsTo("/api/users/getAccountSettingData").size(), reads + 3) << "read on each appearance";
  EXPECT_EQ(requestsTo("/api/qir/authenticate").size(), 1u) << "no sign-in on coming back";
  EXPECT_EQ(driver.currentAlert(), nullptr);

  backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, recordReply));
  save(*screen);
  EXPECT_EQ(alertTitle(), "Success");
  EXPECT_EQ(requestsTo("/api/qir/authenticate").size(), 2u) << "the Save checks before anything goes";
  EXPECT_EQ(requestsTo(editPath).size(), 2u) << "refused: the change went again";
}

// A photograph whose edit was lost and that a later read shows stored is not uploaded again with a
// correction of the names (the server would keep a second copy of it); another photograph chosen
// since is a correction, never taken for the stored one.
TEST_F(MyAccountTest, ACorrectionOfAStoredEditSendsOnlyWhatChanged) {
  struct Case {
    const char* what;
    std::function<void(MyAccountViewController&)> change;
    bool photoSent;
  };
  const Case cases[] = {
      {"the names", [](MyAccountViewController& screen) { screen.mLastNameTextField->setText("Lee"); }, false},
      {"another photograph",
       [this](MyAccountViewController& screen) {
         platform::UIImagePickerController::setLibraryImage(platform::UIImage::named("record"));
         openLibrary(screen)->simulatePickFromLibrary();
         settle();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backEnd.replyInTurn("POST", "users/getAccountSettingData",
                        {accountWithPhoto("7.png"), accountWithPhoto("7.png"), accountWithPhoto("7d.png")});
    backEnd.replyInTurn("POST", "users/editPatient/7",
                        {ScriptedReply(200, recordReply).droppedAfter(0), ScriptedReply(200, recordReply)});
    const std::size_t before = requestsTo(editPath).size();
    auto screen = openAccount();
    ASSERT_TRUE(testing_support::awaitRepliesHandled());
    startEditing();
    auto picker = openLibrary(*screen);
    ASSERT_TRUE(picker);
    picker->simulatePickFromLibrary();
    settle();
    save(*screen);
    EXPECT_EQ(alertTitle(), "Your profile changes were not saved.");
    dismissAlert();

    c.change(*screen);
    save(*screen);
    EXPECT_EQ(alertTitle(), "Success");
    dismissAlert();
    const auto sent = requestsTo(editPath);
    ASSERT_EQ(sent.size(), before + 2);
    EXPECT_THAT(part(sent[before], "file")->content, StartsWith("\xFF\xD8"));
    EXPECT_EQ(part(sent.back(), "file")->content.empty(), !c.photoSent);
    EXPECT_EQ(part(sent.back(), "lastName")->content, screen->mLastNameTextField->text());
    navigation->popToRootViewController(false);
    settle();
  }
}

// An edit a read shows stored is the account's: the screen holds nothing unsent of it, whether the
// edit went from this form or from one left before, and shows the photograph as the server holds it.
TEST_F(MyAccountTest, AnEditFoundStoredLeavesNothingUnsent) {
  const auto signsIn = ScriptedReply(200, R"({"data":{"authToken":"other-session","firstName":"Alex"}})");
  const auto refused = ScriptedReply(401, R"({"error":{"code":401,"message":"Bad credentials"}})");
  struct Case {
    const char* what;
    bool password;
    bool leftAndBack;
    std::vector<ScriptedReply> reads;
  };
  const Case cases[] = {{"a photograph and a password", true, false,
                         {accountWithPhoto("7.png"), accountWithPhoto("7.png"), accountWithPhoto("7d.png")}},
                        {"a photograph from a form left", false, true,
                         {accountWithPhoto("7.png"), accountWithPhoto("7.png"), accountWithPhoto("7.png"),
                          accountWithPhoto("7d.png")}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backEnd.replyInTurn("POST", "users/getAccountSettingData", c.reads);
    backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, recordReply).droppedAfter(0));
    const std::size_t before = requestsTo(editPath).size();
    backEnd.replyInTurn("POST", "qir/authenticate", {refused, signsIn});
    auto screen = openAccount();
    ASSERT_TRUE(testing_support::awaitRepliesHandled());
    const auto giveTheEdit = [&] {
      startEditing();
      openLibrary(*screen)->simulatePickFromLibrary();
      settle();
      if (!c.password) return;
      typePasswordChange();
    };
    giveTheEdit();
    save(*screen);
    EXPECT_THAT(alertTitle(), HasSubstr("not saved"));
    dismissAlert();
    if (c.leftAndBack) {
      navigation->popToRootViewController(false);
      settle();
      screen = openAccount();
      ASSERT_TRUE(testing_support::awaitRepliesHandled());
      giveTheEdit();
    }
    const auto chosen = screen->userImageView->image();

    save(*screen);
    EXPECT_EQ(alertTitle(), "Success");
    EXPECT_EQ(requestsTo(editPath).size(), before + 1) << "nothing went again";
    EXPECT_TRUE(unsentNotices(navigation).empty()) << testing::PrintToString(unsentNotices(navigation));
    EXPECT_TRUE(screen->selectedImage == nullptr) << "no photograph left to save";
    EXPECT_TRUE(screen->userImageView->image() != chosen) << "the photograph the server holds";
    dismissAlert();
    navigation->popToRootViewController(false);
    settle();
  }
}

// A password change in doubt, and another new password typed since, alone or with other names:
// the next Save's read shows the first change in force, so the new one goes as a change from the
// password now in force, never from the one it replaced (which the back end would refuse), nor is
// it taken for the first and dropped.
TEST_F(MyAccountTest, AnotherNewPasswordAfterAHeldChangeIsChangedFromThePasswordInForce) {
  backEnd.reply("POST", "users/getAccountSettingData",
                ScriptedReply(200, R"({"data":{"firstName":"Alex","lastName":"Morgan Lee"}})"));
  for (const char* firstName : {"Alex", "Alexa"}) {
    backEnd.replyInTurn("POST", "users/editPatient/7",
                        {ScriptedReply(200, recordReply).droppedAfter(0), ScriptedReply(200, recordReply)});
    backEnd.replyInTurn("POST", "qir/authenticate",
                        {ScriptedReply(401, R"({"error":{"code":401,"message":"Bad credentials"}})"),
                         ScriptedReply(200, R"({"data":{"authToken":"other-session","firstName":"Alex"}})")});
    const std::size_t before = requestsTo(editPath).size();
    auto screen = openAccount();
    startEditing();
    typePasswordChange();
    save(*screen);
    EXPECT_EQ(alertTitle(), "Your new password was not saved.") << firstName;
    dismissAlert();

    screen->mFirstNameTextField->setText(firstName);
    screen->mNewPasswordTextField->setText("Ghijkl#2");
    screen->mReenterPasswordTextField->setText("Ghijkl#2");
    save(*screen);
    EXPECT_EQ(alertTitle(), "Success") << firstName;
    dismissAlert();
    const auto sent = requestsTo(editPath);
    ASSERT_EQ(sent.size(), before + 2) << firstName;
    ASSERT_NE(part(sent.back(), "oldPassword"), nullptr) << firstName;
    EXPECT_EQ(part(sent.back(), "oldPassword")->content, "Abcdef#1") << firstName;
    EXPECT_EQ(part(sent.back(), "newPassword")->content, "Ghijkl#2") << firstName;
    EXPECT_EQ(part(sent.back(), "firstName")->content, firstName);
    navigation->popToRootViewController(false);
    settle();
  }
}

// The account read draws the photograph the server holds where the phone kept none; a photograph
// the participant has chosen to save stays on show when the account is read after a lost edit.
TEST_F(MyAccountTest, TheAccountReadDrawsTheServersPhotographUnlessAnotherIsChosen) {
  const auto served = platform::UIImage::named("record")->pngData();
  backEnd.reply("GET", "pictures/7c.png", ScriptedReply(200, std::string(served.begin(), served.end())));
  platform::RemoteImageLoader::shared().setLocalNetworkOrigins({backEnd.server.baseURL()});
  backEnd.reply("POST", "users/getAccountSettingData",
                ScriptedReply(200, R"({"data":{"firstName":"Alex","lastName":"Morgan Lee","imageUrl":")" +
                                       backEnd.server.baseURL() + R"(api/pictures/7c.png","imageName":"7c.png"}})"));
  auto screen = openAccount();
  const auto drawn = [&] {
    const auto image = screen->userImageView->image();
    return image && image->name() != "childDP";
  };
  EXPECT_TRUE(testing_support::waitOnMainLoop(drawn)) << "the server's photograph, not the default avatar";

  backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, recordReply).droppedAfter(0));
  startEditing();
  auto picker = openLibrary(*screen);
  ASSERT_TRUE(picker);
  picker->simulatePickFromLibrary();
  settle();
  const auto chosen = screen->userImageView->image();
  save(*screen);
  dismissAlert();
  EXPECT_TRUE(testing_support::awaitRepliesHandled());
  EXPECT_EQ(requestsTo("/api/users/getAccountSettingData").size(), 2u) << "read again after the lost edit";
  EXPECT_EQ(screen->userImageView->image(), chosen);
}

TEST_F(MyAccountTest, ChecksAndTheOfflineStateSendNothing) {
  auto screen = openAccount();
  startEditing();
  screen->mLastNameTextField->setText("");
  tap("#mSaveButton");
  EXPECT_EQ(alertMessage(), "Last name is empty");
  dismissAlert();
  screen->mLastNameTextField->setText("Lee");
  ASSERT_TRUE(driver.type("#mReenterPasswordTextField", "Abcdef#1"));
  tap("#mSaveButton");
  EXPECT_EQ(alertMessage(), "Old password can not be empty");
  dismissAlert();
  screen->mReenterPasswordTextField->setText("");
  platform::Reachability::shared().setReachable(false);
  tap("#mSaveButton");
  EXPECT_EQ(alertTitle(), "Please check network connection.");
  EXPECT_EQ(alertButton(), "Retry");
  EXPECT_TRUE(requestsTo(editPath).empty());
}

// The rule panel, open while a new password is typed, covers none of the controls around it.
TEST_F(MyAccountTest, ThePasswordPanelLeavesEveryControlItMightBeOverInReach) {
  auto screen = openAccount();
  startEditing();
  ASSERT_TRUE(driver.type("#mNewPasswordTextField", "short"));
  settle();
  ASSERT_FALSE(screen->mInfoView->isHidden());
  for (const char* control : {"#editBtn", "#mPhotoButton", "#mOldPasswordTextField", "#mNewPasswordTextField",
                              "#mReenterPasswordTextField", "#mSaveButton", "#mHideInfoViewButton"}) {
    const auto reached = driver.reach(control);
    EXPECT_TRUE(reached) << control << ": " << (reached ? "" : reached.error());
  }
}

TEST_F(MyAccountTest, ThePasswordPanelOpensOnceAndBadPasswordsAreNamed) {
  auto screen = openAccount();
  startEditing();
  ASSERT_TRUE(driver.type("#mNewPasswordTextField", "short"));
  settle();
  EXPECT_FALSE(screen->mInfoView->isHidden()) << "the first visit opens the rule panel";
  tap("#mOldPasswordTextField");
  EXPECT_EQ(alertMessage(), "Password is invalid");
  dismissAlert();
  ASSERT_TRUE(driver.type("#mNewPasswordTextField", "er"));
  settle();
  EXPECT_TRUE(screen->mInfoView->isHidden()) << "later visits close it";

  tap("#backBtn");
  screen->passwordTextField(*screen->mNewPasswordTextField);
  settle();
  EXPECT_EQ(driver.currentAlert(), nullptr) << "nothing is checked once the participant has left";
}

TEST_F(MyAccountTest, ThePhotoCancelledKeepsThePictureButSendsNone) {
  backEnd.reply("POST", "users/editPatient/7", ScriptedReply(200, recordReply));
  auto screen = openAccount();
  startEditing();
  auto picker = openLibrary(*screen);
  ASSERT_TRUE(picker);
  picker->simulatePickFromLibrary();
  settle();
  const auto shown = screen->userImageView->image();
  picker = openLibrary(*screen);
  ASSERT_TRUE(picker);
  picker->simulateCancel();
  settle();
  EXPECT_EQ(screen->userImageView->image(), shown);
  save(*screen);
  EXPECT_EQ(part(requestsTo(editPath).at(0), "file")->fileName, "");
}

TEST_F(MyAccountTest, TheWithdrawalAndTheBellOpenTheirScreens) {
  registerDouble("MyAccount", "DeacivateFormViewController");
  openAccount();
  tap("#deactivateBtn");
  EXPECT_EQ(topScreen(), "DeacivateFormViewController");
  EXPECT_TRUE(isFromSideMenu);
  navigation->popViewController(false);
  settle();
  tap("#notificationBtn");
  EXPECT_EQ(topScreen(), "NotificationsViewController");
}

}  // namespace
}  // namespace app
