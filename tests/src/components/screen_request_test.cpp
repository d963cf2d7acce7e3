#include "src/components/screen_request.h"

#include <gmock/gmock.h>

#include "platform/ui/image_view.h"
#include "src/components/stored_picture_request.h"

#include "platform/foundation/app_folders.h"
#include "platform/foundation/user_defaults.h"
#include "platform/net/reachability.h"
#include "src/base/session_store.h"
#include "src/network/kept_things.h"
#include "src/network/data_view_model.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/network/records/notifications_data_model.h"
#include "tests/src/app/screen_test.h"

namespace app {
namespace {

// What the road handed the screen.
struct Heard {
  int values = 0;
  std::optional<RequestFailure> failure;
  std::size_t notifications = 0;
};

class ScreenRequestTest : public ScreenTest {
 protected:
  void ask(const std::shared_ptr<platform::UIViewController>& screen, RequestOptions options = {}) {
    options.send = RouterSend::data;
    requestForScreen(
        screen, WebApiType::GetNotification(), &DataViewModel::decodeNotifications,
        [heard = heard](platform::UIViewController&, NotificationsDataModel reply) {
          ++heard->values;
          heard->notifications = reply.data.notificationsList.size();
        },
        [heard = heard](platform::UIViewController&, const RequestFailure& failure) { heard->failure = failure; },
        options);
  }
  std::shared_ptr<platform::UIViewController> showScreen() {
    auto screen = std::make_shared<platform::UIViewController>();
    show(screen);
    settle();
    return screen;
  }
  std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

TEST_F(ScreenRequestTest, AValueOrTheFailureReachesTheScreenAndTheLoaderGoes) {
  struct Case {
    const char* reply;
    int values;
    std::optional<std::string> failureText;
    std::optional<std::int64_t> code;
    bool dropped = false;
  };
  const Case cases[] = {
      {R"({"data":{"notificationsList":[{"id":1,"type":"survey","kind":"TASK","kindDescription":"DLQI",)"
       R"("date":"2026-12-01T10:00:00.000+0000","description":"Due","userId":7}]}})",
       1, std::nullopt, std::nullopt},
      {R"({"error":{"code":401,"message":"Expired"}})", 0, "Expired", 401},
      {R"({"data":"not a list"})", 0, reply_texts::noDataFound, std::nullopt},
      {R"({"data":{"notificationsList":[]}})", 0, "The network connection was lost.", std::nullopt, true},
  };
  for (const Case& c : cases) {
    heard = std::make_shared<Heard>();
    auto reply = testing_support::ScriptedReply(200, c.reply);
    if (c.dropped) reply.droppedAfter(4);
    backEnd.reply("GET", "notifications/list", reply);
    auto screen = showScreen();
    ask(screen);
    EXPECT_EQ(platform::ProgressHUD::allHUDs(*screen->view()).size(), 1u) << c.reply;
    awaitReply(*screen);
    EXPECT_EQ(heard->values, c.values) << c.reply;
    EXPECT_EQ(heard->failure ? std::optional(heard->failure->text) : std::nullopt, c.failureText) << c.reply;
    EXPECT_EQ(heard->failure ? heard->failure->code : std::nullopt, c.code) << c.reply;
    EXPECT_EQ(heard->failure && heard->failure->transport, c.dropped) << c.reply;
    EXPECT_EQ(heard->notifications, static_cast<std::size_t>(c.values)) << c.reply;
  }
}

// Some decoders call back with nothing at all; the screen hears an empty failure, which several
// screens pass over quietly, and a failure from the back end is never empty.
TEST_F(ScreenRequestTest, AReplyWithNothingInItIsAnEmptyFailure) {
  backEnd.reply("GET", "notifications/list", testing_support::ScriptedReply(200, R"({"note":1})"));
  auto screen = showScreen();
  requestForScreen<platform::UIViewController, NotificationsDataModel>(
      screen, routerStart(WebApiType::GetNotification(), RouterSend::data),
      [](const ReplyBody&, const ReplyResponse&, const ReplyFailure&,
         const ModelCallback<NotificationsDataModel>& callback) { callback(std::nullopt, std::nullopt, std::nullopt); },
      [heard = heard](platform::UIViewController&, NotificationsDataModel) { ++heard->values; },
      [heard = heard](platform::UIViewController&, const RequestFailure& failure) { heard->failure = failure; });
  awaitReply(*screen);
  ASSERT_TRUE(heard->failure);
  EXPECT_TRUE(heard->failure->empty);
  EXPECT_EQ(heard->failure->text, reply_texts::unexpectedReply);
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());

  heard = std::make_shared<Heard>();
  backEnd.reply("GET", "notifications/list", testing_support::ScriptedReply(200, R"({"error":{"code":401,"message":"Expired"}})"));
  ask(screen);
  awaitReply(*screen);
  ASSERT_TRUE(heard->failure);
  EXPECT_FALSE(heard->failure->empty);
}

// A reply to a request that left before the screen's latest read of the state is stale: its value
// is dropped, a refusal is still told in its words, a step stored or whose outcome is unknown reads
// the state again (the read may have gone before it), and a stale read tells nothing (a later read
// is on its way).
TEST_F(ScreenRequestTest, AReplyAfterALaterReadTellsNothingTheReadContradicts) {
  struct Case {
    const char* why;
    testing_support::ScriptedReply reply;
    bool isRead;
    bool laterRead;
    int values;
    bool told;
    int readsAgain;
  };
  const std::string list = R"({"data":{"notificationsList":[]}})";
  const Case cases[] = {
      {"a step's value, no read since", testing_support::ScriptedReply(200, list), false, false, 1, false, 0},
      {"a step's value after a read", testing_support::ScriptedReply(200, list), false, true, 0, false, 1},
      {"a read's value after a later read", testing_support::ScriptedReply(200, list), true, true, 0, false, 0},
      {"a step's refusal after a read", testing_support::ScriptedReply(400, R"({"error":{"code":400,"message":"No"}})"),
       false, true, 0, true, 0},
      {"a step lost after a read", testing_support::ScriptedReply(200, list).droppedAfter(4), false, true, 0, false, 1},
      {"a step lost, no read since", testing_support::ScriptedReply(200, list).droppedAfter(4), false, false, 0, true, 0},
      {"a read lost after a later read", testing_support::ScriptedReply(200, list).droppedAfter(4), true, true, 0, false,
       0},
  };
  for (const Case& c : cases) {
    heard = std::make_shared<Heard>();
    int readsAgain = 0;
    auto reads = std::make_shared<StateReads>([&readsAgain] { ++readsAgain; });
    backEnd.reply("GET", "notifications/list", c.reply);
    auto screen = showScreen();
    ask(screen, {.stateReads = reads, .readsState = c.isRead});
    if (c.laterRead) reads->leaving(true);
    awaitReply(*screen);
    EXPECT_EQ(heard->values, c.values) << c.why;
    EXPECT_EQ(heard->failure.has_value(), c.told) << c.why;
    EXPECT_EQ(readsAgain, c.readsAgain) << c.why;
  }
}

TEST_F(ScreenRequestTest, AScreenLeftBeforeTheReplyHearsNothing) {
  backEnd.reply("GET", "notifications/list", testing_support::ScriptedReply(200, R"({"data":{"notificationsList":[]}})").delayedBy(0.2));
  auto screen = showScreen();
  ask(screen);
  show(std::make_shared<platform::UIViewController>());
  screen.reset();
  awaitRequests(1);
  // Long enough for the delayed reply to come back and be dropped.
  testing_support::waitOnMainLoop([] { return false; }, 0.5);
  EXPECT_EQ(heard->values, 0);
  EXPECT_FALSE(heard->failure);
}

// A screen where what the phone owes the participant is told.
class TellingScreen : public platform::UIViewController, public HoldsNoParticipantWords {};

// The OK on owed words is handled on a turn after its alert has gone; a reply handled in between
// (a list read as the participant taps) asks for owed words again, and must not ask these twice.
TEST_F(ScreenRequestTest, OwedWordsAnsweredAreNotAskedAgainBeforeTheirOKIsHandled) {
  platform::UserDefaults::standard().set(std::int64_t{7}, SessionKey::userId);
  const auto owner = KeptThings::currentOwner();
  auto key = KeptThings::shared()->keyOf(owner, "thigh", "", SubmissionKey::Lifetime::whileTheThingLasts);
  key->key();
  key->sending();
  key->unanswered();
  KeptThings::shared()->nameWhileInDoubt(key, photographOf("Thigh"), "Your photograph of 'Thigh' may have been saved.");
  // The program ends with it in doubt and starts again.
  const auto data = platform::AppFolders::dataRoot();
  platform::AppFolders::setDataRoot(data / "elsewhere");
  KeptThings::shared();
  platform::AppFolders::setDataRoot(data);

  auto screen = std::make_shared<TellingScreen>();
  show(screen);
  settle();
  tellOwedWords(*screen);
  ASSERT_EQ(alertTitle(), "Your photograph of 'Thigh' may have been saved.");
  ASSERT_TRUE(driver.currentAlert()->simulateTapAction("OK"));
  tellOwedWords(*screen);
  EXPECT_EQ(alertTitle(testing_support::quietMoment), "(no alert)") << "told once";
  EXPECT_EQ(KeptThings::shared()->stateOf(owner, "thigh"), ThingState::left);
}

TEST_F(ScreenRequestTest, OfflineSendsNothingAndSaysSo) {
  platform::Reachability::shared().setReachable(false);
  auto screen = showScreen();
  int offlineHeard = 0;
  ask(screen, {.offlineTitle = "Please Connect to Internet!", .offlineButton = "OK",
               .whenOffline = [&offlineHeard] { ++offlineHeard; }});
  EXPECT_EQ(offlineHeard, 1) << "told at once, before the alert";
  EXPECT_EQ(alertTitle(), "Please Connect to Internet!");
  EXPECT_EQ(alertButton(), "OK");
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
  EXPECT_TRUE(backEnd.requests().empty());
  EXPECT_EQ(heard->values, 0);
  platform::Reachability::shared().setReachable(true);
}

TEST_F(ScreenRequestTest, AViewFetchingItsOwnPictureShowsNoLoaderAndNoOfflineAlert) {
  auto screen = showScreen();
  backEnd.reply("GET", "kestrin/surveyImages/getImage", testing_support::ScriptedReply(200, "\x89PNG-bytes").typed("image/png"));
  auto tile = std::make_shared<platform::UIImageView>();
  screen->view()->addSubview(tile);
  std::vector<PictureReply> replies;
  const auto ask = [&] {
    requestStoredPicture<platform::UIImageView>(tile, StoredPictureSource::surveyImages, "a/b.png",
                                                [&replies](platform::UIImageView&, PictureReply reply) {
                                                  replies.push_back(std::move(reply));
                                                });
    EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
    testing_support::waitOnMainLoop([&replies] { return !replies.empty(); });
    settle();
  };

  ask();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_FALSE(replies[0].errorText);
  ASSERT_TRUE(replies[0].bytes);
  EXPECT_EQ(std::string(replies[0].bytes->begin(), replies[0].bytes->end()), "\x89PNG-bytes");

  replies.clear();
  platform::Reachability::shared().setReachable(false);
  ask();
  platform::Reachability::shared().setReachable(true);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_TRUE(replies[0].errorText) << "the tile hears why";
  EXPECT_FALSE(driver.currentAlert()) << "and the road raises no offline alert of its own";
}

// A call that sends and decodes by itself (a request wrapper, a view model's operation) takes the
// same checks, loader and failure handling as a catalogue call.
TEST_F(ScreenRequestTest, ACallThatDecodesByItselfTakesTheSameRoad) {
  struct Case {
    std::optional<std::size_t> model;
    std::optional<std::string> text;
    int values;
    std::optional<std::string> failureText;
    bool empty;
  };
  const Case cases[] = {
      {3, std::nullopt, 1, std::nullopt, false},
      {std::nullopt, "Expired", 0, "Expired", false},
      {std::nullopt, std::nullopt, 0, reply_texts::unexpectedReply, true},
  };
  for (const Case& c : cases) {
    heard = std::make_shared<Heard>();
    auto screen = showScreen();
    ModelCallback<std::size_t> pending;
    requestForScreen<platform::UIViewController, std::size_t>(
        screen, [&pending](const ModelCallback<std::size_t>& callback) { pending = callback; },
        [heard = heard](platform::UIViewController&, std::size_t count) {
          ++heard->values;
          heard->notifications = count;
        },
        [heard = heard](platform::UIViewController&, const RequestFailure& failure) { heard->failure = failure; });
    ASSERT_TRUE(pending);
    EXPECT_EQ(platform::ProgressHUD::allHUDs(*screen->view()).size(), 1u);
    pending(c.model, std::nullopt, c.text);
    EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
    EXPECT_EQ(heard->values, c.values);
    EXPECT_EQ(heard->failure ? std::optional(heard->failure->text) : std::nullopt, c.failureText);
    EXPECT_EQ(heard->failure && heard->failure->empty, c.empty);
  }

  platform::Reachability::shared().setReachable(false);
  bool sent = false;
  requestForScreen<platform::UIViewController, std::size_t>(
      showScreen(), [&sent](const ModelCallback<std::size_t>&) { sent = true; },
      [](platform::UIViewController&, std::size_t) {}, [](platform::UIViewController&, const RequestFailure&) {},
      {.offlineTitle = "Please Connect to Internet!"});
  EXPECT_FALSE(sent);
  EXPECT_EQ(alertTitle(), "Please Connect to Internet!");
  platform::Reachability::shared().setReachable(true);
}

// A form's submission is named by one key until a reply accepts it: a lost reply or a refusal from
// the back end keeps it for the next Submit, a decoded reply ends it, and the submission after that
// has a key of its own. A refusal as too late (409) ends it too: the next Submit is a new act.
TEST_F(ScreenRequestTest, ASubmissionKeepsItsKeyUntilAReplyAcceptsIt) {
  struct Case {
    const char* name;
    testing_support::ScriptedReply reply;
    bool accepted;
    // Whether the back end may hold what this Submit carried.
    bool inDoubt;
  };
  const std::vector<Case> cases = {
      {"lost reply", testing_support::ScriptedReply().closedWithoutReply(), false, true},
      {"error envelope", testing_support::ScriptedReply(500, R"({"error":{"code":500,"message":"Down"}})"), false,
       false},
      {"not JSON", testing_support::ScriptedReply(502, "<html>Bad gateway</html>"), false, true},
      {"refused as too late",
       testing_support::ScriptedReply(409, R"({"error":{"code":409,"message":"Changed since"}})"), false, false},
      {"accepted", testing_support::ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"),
       true, false},
      {"next submission", testing_support::ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"),
       true, false},
  };
  auto submission = std::make_shared<SubmissionKey>();
  auto screen = showScreen();
  std::vector<std::string> keys;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backEnd.reply("POST", "userTextDiary/saveUserTextDiary", c.reply);
    auto accepted = std::make_shared<bool>(false);
    requestForScreen(
        screen, WebApiType::SaveTextNote({{"title", "Itchy"}}), &DataViewModel::decodeTextNoteReply,
        [accepted](platform::UIViewController&, ForgotPassModel) { *accepted = true; },
        [](platform::UIViewController&, const RequestFailure&) {}, {.submission = submission});
    awaitReply(*screen);
    EXPECT_EQ(*accepted, c.accepted);
    EXPECT_EQ(submission->isLatestUnanswered(), c.inDoubt);
    keys.push_back(backEnd.requests().back().headers.value("Idempotency-Key").value_or(""));
  }
  ASSERT_EQ(backEnd.requests().size(), cases.size()) << "each Submit sent once";
  EXPECT_THAT(keys[0], testing::MatchesRegex("[0-9a-f]{32}"));
  EXPECT_EQ(keys[1], keys[0]);
  EXPECT_EQ(keys[2], keys[0]);
  EXPECT_EQ(keys[3], keys[0]) << "the Submit refused as too late";
  EXPECT_NE(keys[4], keys[0]) << "after the refusal as too late, the Submit that succeeds";
  EXPECT_NE(keys[5], keys[4]) << "a new submission";
}

// From the moment a Submit leaves, the back end may hold its thing: while its reply is out the
// thing is in doubt, as after a reply that never came, and a reply that accepts it settles it.
// Refused for want of a network, nothing left, and nothing is in doubt.
TEST_F(ScreenRequestTest, ASubmissionIsInDoubtFromTheMomentItLeaves) {
  auto screen = showScreen();
  const auto send = [&](const std::shared_ptr<SubmissionKey>& submission) {
    requestForScreen(
        screen, WebApiType::SaveTextNote({{"title", "Itchy"}}), &DataViewModel::decodeTextNoteReply,
        [](platform::UIViewController&, ForgotPassModel) {}, [](platform::UIViewController&, const RequestFailure&) {},
        {.submission = submission});
  };
  backEnd.reply("POST", "userTextDiary/saveUserTextDiary",
                testing_support::ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})")
                    .heldUntilReleased());
  auto held = std::make_shared<SubmissionKey>();
  send(held);
  EXPECT_TRUE(held->isInDoubt());
  EXPECT_TRUE(held->isLatestUnanswered());
  backEnd.server.releaseHeldReplies();
  awaitReply(*screen);
  EXPECT_FALSE(held->isInDoubt()) << "accepted";

  platform::Reachability::shared().setReachable(false);
  auto offline = std::make_shared<SubmissionKey>();
  send(offline);
  settle();
  EXPECT_FALSE(offline->isInDoubt()) << "never left the phone";
  platform::Reachability::shared().setReachable(true);
}

// A thing known by what it is gets one key wherever it is asked for; a thing that differs in any
// piece, or whose pieces split differently, gets its own. A photograph keeps its key after a reply
// accepted it, so keeping it again is a repeat; a thing asked for by its address or name (a code,
// a switch) is a new act once accepted. A refusal as too late ends either.
class ThingKeysTest : public testing_support::AppTest {};

TEST_F(ThingKeysTest, TheSameThingTakesTheSameKeyAndAnyOtherThingItsOwn) {
  const std::string photo(300000, 'P');
  const std::string retake(300000, 'Q');
  auto first = photographKey("SaveAffectedImage", "front_head", photo);
  const std::string key = first->key();
  EXPECT_EQ(photographKey("SaveAffectedImage", "front_head", photo)->key(), key) << "the same photograph again";
  struct Other {
    const char* why;
    std::shared_ptr<SubmissionKey> thing;
  };
  const Other others[] = {
      {"another area", photographKey("SaveAffectedImage", "front_right_thigh", photo)},
      {"a retake", photographKey("SaveAffectedImage", "front_head", retake)},
      {"the other save", photographKey("SaveAffectedImgToPhotoGallery", "front_head", photo)},
      {"pieces split elsewhere", ThingKeys::of({"SaveAffectedImage", "front_hea", "d" + photo})},
  };
  for (const auto& other : others) EXPECT_NE(other.thing->key(), key) << other.why;

  first->succeeded();
  EXPECT_EQ(photographKey("SaveAffectedImage", "front_head", photo)->key(), key)
      << "the same photograph kept again after it was accepted";
  auto code = ThingKeys::of({"SentOTP", "robin@example.org", "email"});
  const std::string codeKey = code->key();
  code->refused(500);
  EXPECT_EQ(ThingKeys::of({"SentOTP", "robin@example.org", "email"})->key(), codeKey) << "refused for another reason";
  code->succeeded();
  EXPECT_NE(ThingKeys::of({"SentOTP", "robin@example.org", "email"})->key(), codeKey) << "a code asked for again";

  first->sending();
  first->refused(refusedAsTooLate);
  const std::string next = photographKey("SaveAffectedImage", "front_head", photo)->key();
  EXPECT_NE(next, key) << "refused as too late, the photograph kept again is a new act";

  for (std::size_t i = 0; i < ThingKeys::kept; ++i) ThingKeys::of({"filler", std::to_string(i)})->key();
  EXPECT_NE(photographKey("SaveAffectedImage", "front_head", photo)->key(), next) << "only the most recent are kept";
}

}  // namespace
}  // namespace app
