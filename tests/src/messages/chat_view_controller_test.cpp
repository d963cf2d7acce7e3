/*
 * Drives the chat screen, its cells and the photo sender from the outside, then checks both what
 * is shown and what ends up in Firestore, Storage and Auth. Most tests script the token reply with
 * signInChat, put messages into the participant's collection, open the screen with showChat and
 * act through the driver. Replies and one-off failures have to be set before the step that meets
 * them, and settle runs between an asynchronous step and its checks. A test that wants the state
 * in between checks before it settles. The last tests configure cells directly, without a screen,
 * or measure the table's rows.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "platform/foundation/app_folders.h"
#include "platform/media/camera_feed.h"
#include "platform/ui/nib.h"
#include "platform/ui/packages/remote_image_loader.h"
#include "platform/ui/rendering/snapshot.h"
#include "src/components/custom_web_view_controller.h"
#include "src/messages/chat_cells.h"
#include "src/base/chat_message_store.h"
#include "src/base/error_alert_title.h"
#include "src/network/chat_sign_in.h"
#include "tests/src/messages/messages_screen_test.h"
#include "tests/support/pixel_probe.h"

namespace app {
namespace {

using platform::Firestore;
using platform::Storage;

// Seconds since 1970. The first test expects this moment as 03/13/2024 and 02:00 PM, which holds
// only where the screen formats times with no offset from UTC.
constexpr double march13 = 1710338400;  // 2024-03-13 14:00 UTC
// Exactly 86,400 seconds after march13, so a message from each falls into its own day section. The
// offsets of 60 and 120 seconds used below stay within the day and only fix the order of the rows.
constexpr double march14 = 1710424800;  // 2024-03-14 14:00 UTC

// Shortens the steps the tests repeat: typing, tapping, getting to the photo library and asking
// which class of cell a row has.
class ChatViewControllerTest : public MessagesScreenTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it, so a test goes on after
  // text that could not be typed.
  void type(const std::string& text) { ASSERT_TRUE(driver.type("#chatTextView", text)); }
  // Settles after the tap, so whatever the tap started has normally run before the next line.
  // Tests that look at the state in between, such as a disabled Send button, call driver.tap
  // themselves.
  void tap(const std::string& query) {
    ASSERT_TRUE(driver.tap(query)) << query;
    settle();
  }
  // Goes through the source alert to the picker. The result is null when something other than an
  // image picker is presented, so callers assert it before they simulate a pick.
  std::shared_ptr<platform::UIImagePickerController> openLibrary(ChatViewController& chat) {
    tap("#imageBtn");
    EXPECT_EQ(alertTitle(), "Select Option");
    EXPECT_TRUE(driver.tapAlertButton("Gallery"));
    settle();
    return std::dynamic_pointer_cast<platform::UIImagePickerController>(chat.presentedViewController());
  }
  // A row for which the table gives no cell counts as not shown, so a wrong section or row yields
  // false instead of a crash.
  bool tableShows(ChatViewController& chat, int section, int row, const char* cellClass) {
    auto cell = chat.mChatTableView->cellForRow({section, row});
    return cell && platform::className(*cell) == cellClass;
  }
};

// Three messages over two days give two sections: t1 alone in the first, o1 and t2 in the second.
// o1 carries the userId u1, the participant's own, and so takes the right-hand cell.
TEST_F(ChatViewControllerTest, ASignInStartsTheListenerWhichShowsTheDaysAndMarksShownMessagesRead) {
  signInChat();
  teamMessage("t1", march13, {{"firstName", "Study"}, {"lastName", "Team"}, {"text", "Welcome to the study"}});
  teamMessage("o1", march14, {{"userId", "u1"}, {"firstName", "Pat"}, {"text", "Thanks"}, {"isRead", true}});
  teamMessage("t2", march14 + 60, {{"firstName", "Study"}, {"text", "Any questions?"}, {"isRead", false}});
  auto chat = showChat();
  EXPECT_EQ(platform::Auth::auth().signInCount(), 1);
  EXPECT_EQ(Firestore::activeListeners(messagesPath()), 1u) << "a successful sign-in starts the listener";

  ASSERT_EQ(chat->mChatTableView->numberOfSections(), 2);
  EXPECT_EQ(chat->mChatTableView->numberOfRows(1), 2);
  EXPECT_TRUE(tableShows(*chat, 0, 0, "LeftViewCell"));
  EXPECT_TRUE(tableShows(*chat, 1, 0, "RightViewCell"));
  EXPECT_TRUE(showsText("Welcome to the study"));
  EXPECT_TRUE(showsText("Study Team"));
  EXPECT_TRUE(showsText("03/13/2024"));
  EXPECT_TRUE(showsText("02:00 PM"));

  // teamMessage stored t1 without an isRead field, and that absence is what gets it marked. An
  // explicit false, as on t2, is a value already and is left alone.
  EXPECT_EQ(stored("t1")["isRead"], true);
  EXPECT_EQ(stored("t2")["isRead"], false) << "a message stored unread by the team keeps its value";
  EXPECT_TRUE(chat->documentIdsArray.empty()) << "committed ids are not written again";
  EXPECT_EQ(navigation->tabBarItem()->badgeValue, "");
  // The chat token is a credential: whoever holds it can sign in as the participant. Each log line
  // is searched, and one that contains it fails the test.
  for (const auto& line : loggedLines()) EXPECT_EQ(line.find(chatToken), std::string::npos) << line;
}

// Two tokens are in play. The session token authorises the request to the back end, and the chat
// token in the reply is what signs the user in to Auth. Opening the screen asks exactly once.
TEST_F(ChatViewControllerTest, TheChatUserIsSignedInWithTheTokenTheBackEndHandsThisSession) {
  signInChat();
  showChat();
  const auto asked = requestsTo("chat/getChatToken");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].method, "GET");
  EXPECT_EQ(asked[0].headers.value("Authorization"), std::string("Bearer ") + sessionToken);
  ASSERT_TRUE(platform::Auth::auth().currentUser());
  EXPECT_EQ(platform::Auth::auth().currentUser()->uid, "u1");
  for (const auto& line : loggedLines()) EXPECT_EQ(line.find(chatToken), std::string::npos) << line;
}

// A failed token call: the empty timeline says why, in words, with Retry; a Send, Photo or File
// that waited for it says so in an alert whose Retry asks again. A back end without the call (a 404,
// with or without its error envelope) says the chat is not available there, a refusal in the back end's words is told in them, and an
// unreadable reply as the catch-all; nothing is sent and the typed text stays.
TEST_F(ChatViewControllerTest, AFailedTokenCallIsToldInWordsAndRetryAsksAgain) {
  // The status decides before the body does: a 404 with the message "Not found" still gets the
  // chat's own words, while the 500 and the 409 show the message from their envelope. A 200 is no
  // success by itself, since an empty or numeric chatToken ends in the catch-all.
  const struct {
    testing_support::ScriptedReply reply;
    const char* words;
  } cases[] = {
      {testing_support::ScriptedReply(404, "Not Found"), chatNotOfferedText},
      {testing_support::ScriptedReply(404, ""), chatNotOfferedText},
      // The study's own back end says a call it lacks in its error envelope.
      {testing_support::ScriptedReply(404, R"({"error":{"code":404,"message":"Not found"}})"), chatNotOfferedText},
      {testing_support::ScriptedReply(500, R"({"error":{"code":500,"message":"Internal error"}})"), "Internal error"},
      {testing_support::ScriptedReply(409, R"({"error":{"code":409,"message":"The study's chat is closed"}})"),
       "The study's chat is closed"},
      {testing_support::ScriptedReply(200, R"({"data":{"chatToken":""}})"), requestTakingLongerTitle},
      {testing_support::ScriptedReply(200, R"({"data":{"chatToken":7}})"), requestTakingLongerTitle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.body);
    backEnd.reply("GET", "chat/getChatToken", c.reply);
    // Requests pile up over the cases, so the counts are taken relative to this one. Opening and
    // the timeline's Retry make before + 2, Send and the alert's Retry make before + 4. The photo
    // button's request comes after the last count and falls into the next case's starting number.
    const std::size_t before = requestsTo("chat/getChatToken").size();
    auto chat = showChat();
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return !chat->chatStatusLbl->isHidden(); }));
    EXPECT_EQ(chat->chatStatusLbl->text(), c.words);
    EXPECT_FALSE(chat->chatRetryBtn->isHidden());
    EXPECT_EQ(alertTitle(testing_support::quietMoment), "(no alert)") << "the opening says it on the timeline";
    tap("#chatRetryBtn");
    // The words are the same before and after the retry, so they cannot show that it has finished;
    // the loader going away can.
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return loaders(*chat) == 0; }));
    EXPECT_EQ(requestsTo("chat/getChatToken").size(), before + 2) << "Retry asks again";
    EXPECT_FALSE(platform::Auth::auth().currentUser());

    type("Hello team");
    tap("#mChatSendButton");
    EXPECT_EQ(alertTitle(), c.words) << "Send asks again and tells again";
    EXPECT_EQ(alertButton(), "OK");
    ASSERT_TRUE(driver.tapAlertButton("Retry"));
    // The new alert has the same title as the one just answered, so the title alone would not
    // prove a second attempt. The request count on the next line does.
    EXPECT_EQ(alertTitle(), c.words) << "the alert's Retry asks again";
    EXPECT_EQ(requestsTo("chat/getChatToken").size(), before + 4);
    dismissAlert();
    tap("#imageBtn");
    EXPECT_EQ(alertTitle(), c.words) << "no photo source is offered without a chat user";
    dismissAlert();
    EXPECT_EQ(chat->chatTextView->text(), "Hello team");
    EXPECT_TRUE(storedMessages().empty());
    EXPECT_TRUE(Storage::objectPaths().empty());
    EXPECT_EQ(loaders(*chat), 0u);
  }

  // The call works again: the alert's Retry signs in, sends what was typed and clears the words.
  backEnd.reply("GET", "chat/getChatToken", testing_support::ScriptedReply(500, "{}"));
  auto chat = showChat();
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return !chat->chatStatusLbl->isHidden(); }));
  type("Hello team");
  tap("#mChatSendButton");
  // A 500 whose body holds no message has no words of its own to show and falls back to the
  // catch-all, unlike the 500 with an envelope above.
  EXPECT_EQ(alertTitle(), requestTakingLongerTitle);
  // Makes the token call succeed from here on. It has to come after the first alert, which needs
  // the failing reply, and before Retry, which needs the working one.
  signInChat();
  ASSERT_TRUE(driver.tapAlertButton("Retry"));
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return storedMessages().size() == 1; }));
  settle();
  EXPECT_EQ(storedMessages()[0]["text"], "Hello team");
  EXPECT_EQ(Firestore::activeListeners(messagesPath()), 1u) << "the sign-in starts the listener too";
  EXPECT_EQ(chat->chatTextView->text(), "");
  EXPECT_TRUE(chat->chatStatusLbl->isHidden());
  EXPECT_TRUE(chat->chatRetryBtn->isHidden());
  EXPECT_FALSE(driver.currentAlert());
}

TEST_F(ChatViewControllerTest, ATokenThatArrivesAfterTheSessionChangedSignsNobodyIn) {
  signInChat();
  // Set after signInChat so that this slower reply is the one the screen gets. The 0.3 seconds
  // leave room to change the session while the request is under way.
  backEnd.reply("GET", "chat/getChatToken",
                testing_support::ScriptedReply(200, nlohmann::json{{"data", {{"chatToken", chatToken}}}}.dump())
                    .delayedBy(0.3));
  auto chat = platform::UIStoryboard::named("Main")->instantiateViewController<ChatViewController>("ChatViewController");
  show(platform::UINavigationController::withRoot(chat));
  settle();
  // The participant signs out and another signs in while the first one's token is on its way.
  LogoutViewModel().clearUserSession();
  // With another token in place there is a session again, so a check for an empty session alone
  // would let the late token through. It has to be compared with the session that asked for it.
  SessionStore::setAccessToken("session-of-another");
  // The log line tells that the late reply has arrived and was set aside. Without waiting for it,
  // the checks below would pass simply because no reply had come yet.
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return loggedLineContaining("the session changed"); }));
  settle();
  EXPECT_FALSE(platform::Auth::auth().currentUser());
  EXPECT_EQ(platform::Auth::auth().signInCount(), 0);
}

TEST_F(ChatViewControllerTest, TypedTextStaysUntilItsMessageIsStored) {
  signInChat("Mary Ann Smith");
  auto chat = showChat();
  type("  Hello there\n");
  // Tapped without settling: the next two checks need the moment when the message is on its way,
  // with the button disabled and the text still in the field.
  ASSERT_TRUE(driver.tap("#mChatSendButton"));
  EXPECT_FALSE(chat->mChatSendButton->isEnabled());
  EXPECT_EQ(chat->chatTextView->text(), "  Hello there\n");
  settle();

  const auto messages = storedMessages();
  ASSERT_EQ(messages.size(), 1u);
  // The text is stored as typed, with its leading spaces and line break. Blanks matter only for
  // the decision whether there is anything to send, tested further down.
  EXPECT_EQ(messages[0]["text"], "  Hello there\n");
  // The session's one name is split at its first space: "Mary Ann Smith" becomes "Mary" and "Ann
  // Smith", so a middle name goes with the last name.
  EXPECT_EQ(messages[0]["firstName"], "Mary");
  EXPECT_EQ(messages[0]["lastName"], "Ann Smith");
  EXPECT_EQ(messages[0]["userId"], "u1");
  EXPECT_TRUE(platform::Timestamp::date(messages[0]["createdAt"]));
  EXPECT_EQ(chat->chatTextView->text(), "");
  EXPECT_TRUE(chat->mChatSendButton->isEnabled());
  EXPECT_TRUE(tableShows(*chat, 0, 0, "RightViewCell")) << "the pending snapshot was set aside, the next one shown";

  type(" \n  ");
  tap("#mChatSendButton");
  EXPECT_EQ(storedMessages().size(), 1u) << "blanks and line breaks alone send nothing";

  Firestore::failNextWrite("unavailable");
  // Replaces the whole field, so the blanks from the step before cannot mix into the text compared
  // below.
  chat->chatTextView->setText("try again");
  tap("#mChatSendButton");
  EXPECT_EQ(chat->chatTextView->text(), "try again");
  EXPECT_TRUE(chat->mChatSendButton->isEnabled());
}

TEST_F(ChatViewControllerTest, WithoutAChatUserNothingIsSentAndTheScreenStaysUsable) {
  // An empty access token means there is no session to ask with, so the token call is not even
  // made. It is cleared before the screen opens because opening is what would ask.
  SessionStore::setAccessToken("");
  auto chat = showChat();
  EXPECT_EQ(platform::Auth::auth().signInCount(), 0) << "nobody is signed in";
  EXPECT_TRUE(requestsTo("chat/getChatToken").empty());
  type("Hello");
  tap("#mChatSendButton");
  EXPECT_TRUE(storedMessages().empty());
  EXPECT_EQ(chat->chatTextView->text(), "Hello");
  EXPECT_TRUE(chat->mChatSendButton->isEnabled());

  // Unlike a failed token call, which is told in an alert, a missing session ends the tap
  // silently.
  tap("#imageBtn");
  EXPECT_EQ(alertTitle(testing_support::quietMoment), "(no alert)") << "no photo source is offered without a chat user";
  EXPECT_TRUE(Storage::objectPaths().empty());
  EXPECT_EQ(loaders(*chat), 0u);
  EXPECT_TRUE(tabsEnabled());
}

// Follows a photograph through its steps: the PNG is uploaded, its download address fetched, and
// only then a message with that address added. A failure at either of the first two steps must
// leave no message behind.
TEST_F(ChatViewControllerTest, APhotographIsStoredThenItsMessageAdded) {
  signInChat();
  auto chat = showChat();
  type("my rash");
  auto picker = openLibrary(*chat);
  ASSERT_TRUE(picker);
  picker->simulatePickFromLibrary();
  // Checked before settling, while the upload is still running; afterwards the tabs are enabled
  // again.
  EXPECT_FALSE(tabsEnabled()) << "the tabs wait for the upload";
  settle();

  const auto objects = Storage::objectPaths();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_THAT(objects[0], testing::MatchesRegex("u1/[0-9]+\\.png"));
  EXPECT_EQ(Storage::metadata(objects[0])->contentType, "image/png");
  EXPECT_TRUE(platform::UIImage::fromData(*Storage::object(objects[0])));
  const auto messages = storedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_THAT(messages[0]["imgPath"].get<std::string>(), testing::StartsWith("https://"));
  // Text typed before the pick goes along with the photograph and leaves the field. A file behaves
  // differently: its message has empty text and the typed words stay.
  EXPECT_EQ(messages[0]["text"], "my rash");
  EXPECT_EQ(chat->chatTextView->text(), "");
  EXPECT_EQ(loaders(*chat), 0u);
  EXPECT_TRUE(tabsEnabled());

  // The unary plus turns each lambda into a plain function pointer, which gives both the one type
  // the braced list needs. Each failure hits only the next call, so it is set anew before every
  // pick. The second one strikes after the upload itself, and still no message is added.
  for (auto fail : {+[] { Storage::failNextUpload("quota"); }, +[] { Storage::failNextDownloadURL("denied"); }}) {
    fail();
    picker = openLibrary(*chat);
    ASSERT_TRUE(picker);
    picker->simulatePickFromLibrary();
    settle();
    EXPECT_EQ(storedMessages().size(), 1u);
    EXPECT_EQ(loaders(*chat), 0u) << "a failed upload or a missing address ends the wait";
    EXPECT_TRUE(tabsEnabled());
  }

  tap("#imageBtn");
  EXPECT_TRUE(driver.tapAlertButton("Cancel"));
  settle();
  EXPECT_EQ(loaders(*chat), 0u);

  // With the library as the only source, the alert still offers Camera, and it is choosing it that
  // is answered with an explanation. isCamera must stay false, as no camera was opened.
  platform::UIImagePickerController::setAvailableSourceTypes(
      {platform::UIImagePickerControllerSourceType::photoLibrary});
  tap("#imageBtn");
  EXPECT_TRUE(driver.tapAlertButton("Camera"));
  EXPECT_EQ(alertTitle(), "No Camera");
  EXPECT_EQ(driver.alert()->message, "Sorry, this device has no camera");
  // Spelled "Ok" here but "OK" on the alert of a failed token call; the comparison is exact.
  EXPECT_EQ(alertButton(), "Ok");
  EXPECT_EQ(loaders(*chat), 0u);
  EXPECT_FALSE(chat->isCamera);
}

TEST_F(ChatViewControllerTest, AFileIsStoredUnderASafeNameShownUnderItsOwnAndTheTypedTextStays) {
  signInChat();
  const auto file = dataFolder() / "lab report (1).pdf";
  std::ofstream(file) << "%PDF-1.4";
  // The picker lists these files by name, which is why the driver can tap the file name below.
  // They are set before the picker opens.
  platform::UIDocumentPickerViewController::setOfferedFiles({file});
  auto chat = showChat();
  type("see attached");
  tap("#attachmentBtn");
  EXPECT_EQ(loaders(*chat), 1u) << "shown while the picker is up";
  auto status = driver.tap("lab report (1).pdf");
  ASSERT_TRUE(status) << status.error();
  settle();

  const auto objects = Storage::objectPaths();
  ASSERT_EQ(objects.size(), 1u);
  // The stored path drops the blank and the brackets: "lab report (1).pdf" becomes
  // "labreport1.pdf", with a number and an underscore in front.
  EXPECT_THAT(objects[0], testing::MatchesRegex("u1/[0-9]+_labreport1\\.pdf"));
  const auto messages = storedMessages();
  ASSERT_EQ(messages.size(), 1u);
  // Percent-encoded in the message: the blank is %20 and the brackets are %28 and %29. The cell
  // decodes it again, so the row shows the original name.
  EXPECT_EQ(messages[0]["attachmentName"], "lab%20report%20%281%29.pdf") << "the name as the picker gave it";
  EXPECT_EQ(messages[0]["text"], "");
  EXPECT_EQ(chat->chatTextView->text(), "see attached");
  EXPECT_EQ(loaders(*chat), 0u);
  EXPECT_TRUE(tabsEnabled());
  EXPECT_TRUE(showsText("lab report (1).pdf")) << "shown as the participant named it";

  tap("#attachmentBtn");
  // The loader went up with the picker, so cancelling has to take it down as well, although no
  // upload ever started.
  tap("Cancel");
  EXPECT_EQ(loaders(*chat), 0u);
  EXPECT_EQ(storedMessages().size(), 1u);

  Storage::failNextUpload("quota exceeded");
  tap("#attachmentBtn");
  tap("lab report (1).pdf");
  EXPECT_EQ(storedMessages().size(), 1u);
  EXPECT_EQ(loaders(*chat), 0u) << "a failed file upload ends the wait";
  EXPECT_TRUE(tabsEnabled());
}

TEST_F(ChatViewControllerTest, FailuresOfTheListenerAndTheReadMarksLoseNothing) {
  signInChat();
  // Already read, so opening the screen has no mark to write for it. The write failure set below
  // is therefore met by the mark for t2.
  teamMessage("t1", march14, {{"text", "first"}, {"isRead", true}});
  auto chat = showChat();
  Firestore::failListeners(messagesPath(), "unavailable");
  settle();
  EXPECT_EQ(chat->mChatTableView->numberOfRows(0), 1) << "a call without a snapshot keeps the table";

  Firestore::failNextWrite("unavailable");
  // The message itself gets stored in spite of the failure set above, since the listener delivers
  // it. What fails is the commit that would have marked it read.
  teamMessage("t2", march14 + 60, {{"text", "second"}});
  settle();
  EXPECT_THAT(chat->documentIdsArray, testing::Contains("t2")) << "ids of a failed commit are kept";
  EXPECT_FALSE(stored("t2").contains("isRead"));

  // A further message brings a new snapshot and with it a new commit. That one also carries the id
  // kept for t2, so both end up marked.
  teamMessage("t3", march14 + 120, {{"text", "third"}});
  settle();
  EXPECT_EQ(stored("t2")["isRead"], true);
  EXPECT_EQ(stored("t3")["isRead"], true);
}

TEST_F(ChatViewControllerTest, ALongPressAsksThenFlagsOrUnflags) {
  signInChat();
  teamMessage("t1", march14, {{"text", "flag me"}});
  auto chat = showChat();
  // The recogniser is expected to be the first on the table. If another one came before it, the
  // cast would give null and the test would stop at the assertion.
  auto press = std::dynamic_pointer_cast<platform::UILongPressGestureRecognizer>(
      chat->mChatTableView->gestureRecognizers().front());
  ASSERT_TRUE(press);
  EXPECT_EQ(press->minimumPressDuration, 1.0);
  const auto row = chat->mChatTableView->rectForRow({0, 0});
  // Pressed at the middle of the row's rectangle, in the table's coordinates, because the screen
  // has to find the message from the point alone.
  press->simulateLongPress({row.midX(), row.midY()});
  EXPECT_EQ(alertTitle(), "Confirmation");
  EXPECT_EQ(driver.alert()->message, "Are you sure you want to flag this message?");
  EXPECT_TRUE(driver.tapAlertButton("Yes"));
  settle();
  EXPECT_EQ(stored("t1")["isFlagged"], true);
  EXPECT_FALSE(chat->mChatTableView->cellForRow({0, 0})->subviews().empty());

  // The same press on the message that is now flagged asks the opposite question. Answering No
  // must leave the stored flag as it is.
  press->simulateLongPress({row.midX(), row.midY()});
  EXPECT_EQ(alertTitle(), "Confirmation");
  EXPECT_EQ(driver.alert()->message, "Are you sure you want to unflag this message?");
  EXPECT_TRUE(driver.tapAlertButton("No"));
  settle();
  EXPECT_EQ(stored("t1")["isFlagged"], true);
}

TEST_F(ChatViewControllerTest, ATappedImageOrFileOpensItsAddress) {
  signInChat();
  teamMessage("t1", march14, {{"text", "plain"}});
  teamMessage("t2", march14 + 60, {{"text", ""}, {"imgPath", "https://files.example/rash.png"}});
  teamMessage("t3", march14 + 120,
              {{"attachmentName", "plan.pdf"}, {"attachmentPath", "https://files.example/plan.pdf"}});
  auto chat = showChat();
  for (const auto& [row, url] : std::vector<std::pair<int, std::optional<std::string>>>{
           {0, std::nullopt}, {1, "https://files.example/rash.png"}, {2, "https://files.example/plan.pdf"}}) {
    chat->mChatTableView->simulateTapRow({0, row});
    settle();
    auto page = std::dynamic_pointer_cast<CustomWebViewController>(chat->presentedViewController());
    // A plain message opens nothing, so there is no page and the expected address is empty. The
    // other two rows must open the address of their image or their file.
    EXPECT_EQ(page ? page->url : std::nullopt, url) << row;
    if (page) {
      // The page's own alert first: nothing answers on files.example, so the page says it failed.
      if (auto alert = page->presentedViewController()) {
        alert->dismiss(false);
        settle();
      }
      // The page has to go before the next row is tapped, or presentedViewController would still
      // return this one.
      page->dismiss(false);
      settle();
    }
  }
}

TEST_F(ChatViewControllerTest, TheSessionResetSignsTheChatOutAndStopsItsListener) {
  signInChat();
  auto chat = showChat();
  ASSERT_EQ(Firestore::activeListeners(messagesPath()), 1u);
  LogoutViewModel().clearUserSession();
  // Checked without settling: the session reset has to sign out and remove the listener before it
  // returns, not at some later turn of the main loop.
  EXPECT_FALSE(platform::Auth::auth().currentUser());
  EXPECT_EQ(Firestore::activeListeners(messagesPath()), 0u);
}

TEST_F(ChatViewControllerTest, WithoutAStoredNameTheRowsStillHaveTheirCells) {
  platform::UserDefaults::standard().removeObject(SessionKey::userName);
  signInChat();
  teamMessage("t1", march14, {{"text", "still shown"}});
  auto chat = showChat();
  EXPECT_TRUE(tableShows(*chat, 0, 0, "LeftViewCell"));
}

TEST_F(ChatViewControllerTest, TheStartUpRecordOfAnotherUserIsNotLogged) {
  platform::Database::setValue("user_1", {{"email", "someone.else@example.org"}});
  showChat();
  // Shows that the record was really read. Otherwise its address would be missing from the log for
  // the simple reason that nobody had fetched it.
  EXPECT_EQ(platform::Database::readCount(), 1);
  for (const auto& line : loggedLines()) EXPECT_EQ(line.find("someone.else"), std::string::npos) << line;
}

TEST_F(ChatViewControllerTest, AnotherScreenSendsAPhotographAsAnImageMessage) {
  const auto photo = platform::UIImage::withCGImage(platform::generatedCameraFrame(64, 48));
  // Empty until the callback runs, so a callback that never came differs from one that reported
  // false. The expected results go false, true, false, so no check can pass on the value left by
  // the call before. The name hides the fixture's stored() within this test.
  std::optional<bool> stored;
  ChatMessageStore::sendPhoto(photo, [&](bool ok) { stored = ok; });
  settle();
  EXPECT_EQ(stored, false) << "no chat user";
  EXPECT_TRUE(Storage::objectPaths().empty());

  signInChat();
  // No chat screen is open here to fetch the token, so the test signs in directly.
  platform::Auth::auth().signIn(chatToken, nullptr);
  ChatMessageStore::sendPhoto(photo, [&](bool ok) { stored = ok; });
  settle();
  EXPECT_EQ(stored, true);
  const auto messages = storedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["text"], "");
  EXPECT_EQ(messages[0]["firstName"], "Pat");

  // The upload succeeds and only the message fails. The result has to be false all the same, since
  // a picture without a message appears in no chat.
  Firestore::failNextWrite("unavailable");
  ChatMessageStore::sendPhoto(photo, [&](bool ok) { stored = ok; });
  settle();
  EXPECT_EQ(stored, false);
}

TEST_F(ChatViewControllerTest, CellsShowTheirMessageAndForgetTheLastOne) {
  registerChatCellNibs();
  auto left = platform::UINib::named("LeftViewCell")->instantiate<LeftViewCell>();
  // Sets every optional part at once: image, flag and attachment. The second configure leaves them
  // out, so anything the cell failed to reset would show up there.
  left->configure({{"firstName", "study"},
                   {"lastName", "team"},
                   {"text", "Hi"},
                   {"imgPath", "https://x/y.png"},
                   {"isFlagged", true},
                   {"attachmentName", "a.pdf"}},
                  "02:05 PM");
  EXPECT_EQ(left->textMessageUser->text(), "study team");
  EXPECT_EQ(left->mInitialsLabel->text(), "ST");
  EXPECT_EQ(left->mImageHeight, 200);
  EXPECT_FALSE(left->mFlagImage->isHidden());
  // The attachment's name takes the place of the text "Hi" in the label.
  EXPECT_EQ(left->textMessageLabel->text(), "a.pdf");
  EXPECT_EQ(left->textTimeStamp->text(), "02:05 PM");

  left->configure({{"firstName", "Nurse"}, {"lastName", ""}, {"text", "Plain"}, {"isFlagged", false}}, "");
  // First and last name are joined with a blank even when the last one is empty, hence the
  // trailing space. The initials simply become one letter.
  EXPECT_EQ(left->textMessageUser->text(), "Nurse ");
  EXPECT_EQ(left->mInitialsLabel->text(), "N");
  EXPECT_EQ(left->mImageHeight, 0);
  EXPECT_FALSE(left->mImage->image());
  EXPECT_TRUE(left->mFlagImage->isHidden());
  EXPECT_TRUE(left->mAttachmentImage->isHidden());

  auto right = platform::UINib::named("RightViewCell")->instantiate<RightViewCell>();
  right->configure({{"text", "Mine"}}, "");
  // The own cell adds a line break after the text. It makes the label a line taller, which the row
  // heights in the last test depend on.
  EXPECT_EQ(right->textMessageLabel->text(), "Mine\n");
  EXPECT_EQ(right->textMessageUser->text(), "");
  EXPECT_EQ(right->mInitialsView->layer()->cornerRadius, 21) << "round without a sender's name too";
  EXPECT_TRUE(right->mInitialsView->clipsToBounds());
  EXPECT_EQ(right->messageContainerView->backgroundColor(), chatBubbleColorSent());
  EXPECT_EQ(right->mPointingView->layer()->sublayers().size(), 1u);

  // The own cell, reused for a flagged message after an unflagged one, draws the flag in red: the
  // white the unflagged message left on it would not read beside the bubble.
  right->configure({{"text", "Mine"}, {"isFlagged", true}}, "");
  ASSERT_FALSE(right->mFlagImage->isHidden());
  const auto flag = platform::snapshotImage(*right->mFlagImage);
  ASSERT_TRUE(flag);
  const testing_support::Rgba shown = testing_support::pixelAtPoint(*flag, 7, 5);
  EXPECT_GT(shown.r, 180) << shown;
  // White has full red too and would pass the check above. It is the low green that tells the red
  // flag from a white one.
  EXPECT_LT(shown.g, 100) << shown;
}

TEST_F(ChatViewControllerTest, APhotographCellIsNamedOnceItShowsThePictureAndAReusedCellDropsALateOne) {
  signInChat();
  platform::Auth::auth().signIn(chatToken, nullptr);
  // Lets the uploaded picture be fetched again from its download address, which the cell's image
  // loader needs below.
  platform::Storage::serveDownloads();
  std::optional<std::string> address;
  ChatMessageStore::uploadImage(platform::UIImage::withCGImage(platform::generatedCameraFrame(64, 48)),
                                [&](const std::optional<std::string>& url) { address = url; });
  settle();
  ASSERT_TRUE(address);
  registerChatCellNibs();
  auto cell = platform::UINib::named("RightViewCell")->instantiate<RightViewCell>();
  cell->configure({{"text", ""}, {"imgPath", *address}}, "");
  EXPECT_FALSE(cell->mImage->accessibilityIdentifier()) << "not before the picture is there";
  settle();
  EXPECT_TRUE(cell->mImage->image());
  EXPECT_EQ(cell->mImage->accessibilityIdentifier(), "chatPhoto");

  // Reused for a text message while the picture of the photograph message is still on its way.
  platform::RemoteImageLoader::shared().clearMemoryCache();
  // Both caches must be empty. A cached picture could be there at once, and then nothing would
  // arrive late for the reused cell to drop.
  platform::RemoteImageLoader::shared().clearDiskCache();
  cell->configure({{"text", ""}, {"imgPath", *address}}, "");
  // Follows without settling, so the first picture is still being fetched when the cell changes
  // its message. When it arrives it must set neither the image nor the identifier.
  cell->configure({{"text", "Just text"}}, "");
  settle();
  EXPECT_FALSE(cell->mImage->image());
  EXPECT_FALSE(cell->mImage->accessibilityIdentifier());
}

TEST_F(ChatViewControllerTest, InitialsAreTheFirstCharactersOfTheNamesInUpperCase) {
  registerChatCellNibs();
  auto cell = platform::UINib::named("LeftViewCell")->instantiate<LeftViewCell>();
  struct Case {
    const char* first;
    const char* last;
    const char* initials;
  };
  // A character here is what a reader sees as one, not one code point: "e" with U+0301 is two code
  // points and the joined emoji is four, yet each counts as a single initial. Scripts without
  // upper case pass through unchanged.
  const Case cases[] = {
      {"ada", "lovelace", "AL"},
      {"\u00c9mile", "\u00d8rsted", "\u00c9\u00d8"},                   // Émile Ørsted
      {"\u0430\u043d\u043d\u0430", "\u041f\u0435\u0442\u0440\u043e\u0432\u0430", "\u0410\u041f"},  // анна Петрова
      {"\u03b1\u03bb\u03ad\u03be\u03b7\u03c2", "\u03a0\u03b1\u03c0\u03ac\u03c2", "\u0391\u03a0"},  // αλέξης Παπάς
      {"\u738b", "\u5c0f\u660e", "\u738b\u5c0f"},                     // 王 小明
      {"\U0001F469\u200D\u2695\uFE0F nurse", "\U0001F44D\U0001F3FD", "\U0001F469\u200D\u2695\uFE0F\U0001F44D\U0001F3FD"},
      {"e\u0301lise", "", "E\u0301"},                                // a letter with a combining accent
      {"", "", ""},
  };
  // One cell serves all the cases, so the last one, with no names, also shows that the initials of
  // the case before are cleared.
  for (const Case& c : cases) {
    cell->configure({{"firstName", c.first}, {"lastName", c.last}, {"text", "Hi"}}, "");
    EXPECT_EQ(cell->mInitialsLabel->text(), c.initials) << c.first << " " << c.last;
  }
}

TEST_F(ChatViewControllerTest, AttachmentNamesShowDecoded) {
  registerChatCellNibs();
  auto cell = platform::UINib::named("LeftViewCell")->instantiate<LeftViewCell>();
  // The escapes have to be turned into bytes first and read as UTF-8 afterwards: %C3%89 is two
  // bytes but one letter. When either step fails, the whole name is shown as stored, so the reader
  // still gets something to go by.
  for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
           {"lab%20report.pdf", "lab report.pdf"},
           {"%C3%89mile%27s%20plan.pdf", "\u00c9mile's plan.pdf"},
           {"100%.pdf", "100%.pdf"},     // not an escape: shown as stored
           {"bad%FF.pdf", "bad%FF.pdf"}}) {  // not UTF-8 once decoded
    cell->configure({{"attachmentName", stored}, {"attachmentPath", "https://files.example/x"}}, "");
    EXPECT_EQ(cell->textMessageLabel->text(), shown) << stored;
  }
}

// Row 0 is the team's and row 1 the participant's. The two cells lay out their text differently,
// so a height taken from the wrong one would cut off a row or leave a gap.
TEST_F(ChatViewControllerTest, OwnAndOtherRowsAreEachMeasuredByTheirOwnCell) {
  signInChat();
  teamMessage("t1", march14, {{"firstName", "Study"}, {"text", "Hi"}});
  teamMessage("o1", march14 + 60, {{"userId", "u1"}, {"firstName", "Pat"}, {"text", "My answer"}});
  auto chat = showChat();
  auto& table = *chat->mChatTableView;
  ASSERT_EQ(table.numberOfRows(0), 2);
  for (int row = 0; row < 2; ++row) {
    auto cell = std::dynamic_pointer_cast<ChatMessageCell>(table.cellForRow({0, row}));
    ASSERT_TRUE(cell) << row;
    const platform::CGRect rect = table.rectForRow({0, row});
    // Everything the cell shows, the time stamp last, lies inside its row.
    EXPECT_LE(cell->textTimeStamp->frame().maxY(), rect.height()) << row;
    // Asks the label how tall its text would be at its present width, with 10000 as a height it
    // will not reach. A bubble lower than that would clip the text.
    EXPECT_GE(cell->messageContainerView->frame().height(),
              cell->textMessageLabel->sizeThatFits({cell->textMessageLabel->bounds().width(), 10000}).height)
        << row;
  }
  EXPECT_GT(table.rectForRow({0, 1}).height(), table.rectForRow({0, 0}).height())
      << "the own message's line break makes its row taller";
}

}  // namespace
}  // namespace app
