// The operations outside the common flow: logout, health and sleep info, raw files, the
// drug-log save and the photograph uploads.
#include <gtest/gtest.h>

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/packages/progress_hud.h"
#include "src/base/loading_indicator.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/data_model.h"
#include "src/network/records/sleep_data_model.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "tests/support/ui_test.h"
#include "tests/src/network/data_view_model_outcome.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using namespace decoding_test;
using Kind = Outcome::Kind;


// These tests hand made-up replies straight to the static decoding operations, with no request
// sent, and check what the callback receives. A table row pairs a body, and in places a router
// failure, with the expected result, and a recorder counts the calls so that a missing or doubled
// callback shows. Apart from an upload reply without a body, the operations here call back before
// they return, so the result is read on the next line. The upload without a body answers later on
// the main loop, which must be run before the result is read.
TEST(LogoutReplyTest, ReportsTheFlagWhateverTheReplyHolds) {
  struct Case {
    // No value stands for no body at all, which differs from an empty body: with no failure the
    // first gives no text, the second the wrong-format text.
    std::optional<std::string> body;
    bool routerFailed;
    bool flag;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {testing_support::replyFixture("UserLogout"), false, true, reply_texts::noDataFound},
      {R"({"error":{"code":500,"message":"x"}})", false, true, reply_texts::noDataFound},
      {"{}", true, true, reply_texts::noDataFound},
      {std::nullopt, false, false, std::nullopt},
      {std::nullopt, true, false, "The request timed out."},
      {"", false, false, wrongFormat},
      {"[]", false, false, reply_texts::unexpectedReply},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.value_or("<no body>"));
    Outcome outcome;
    std::optional<bool> flag;
    // A body that is a JSON object outweighs the router's failure: "{}" with a timeout still gives
    // true and the no-data text. The timeout's own text comes through only when there is no body.
    DataViewModel::decodeLogout(c.body ? body(*c.body) : ReplyBody(), std::nullopt,
                                c.routerFailed ? ReplyFailure(timedOut()) : ReplyFailure(),
                                recorder<bool>(outcome, &flag));
    // The kind is left out because logout fills the flag and the text together. The recorder looks
    // at the value first, so even a false flag would be recorded as a model.
    EXPECT_EQ(outcome.calls, 1);
    // An optional is compared with a plain bool here, so a flag that was never filled fails the
    // row even where false is expected.
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(outcome.text, c.text);
  }
}

TEST(HealthInfoReplyTest, TriesTheModelBeforeTheEnvelope) {
  struct Case {
    std::string body;
    Kind kind;
    std::optional<std::string> text;
  };
  // An envelope without its message fits neither shape, and its row expects the missing-data text
  // rather than a failure. A body that is JSON but no object gets the unexpected-reply text, and
  // one that is no JSON the wrong-format text.
  const Case cases[] = {
      {testing_support::replyFixture("GetAppleHeathInfo"), Kind::model, std::nullopt},
      // A reply that is a model wins even with an error member beside it.
      {R"({"data":[],"error":{"code":1,"message":"m"}})", Kind::model, std::nullopt},
      {R"({"error":{"code":404,"message":"No data"}})", Kind::failure, std::nullopt},
      {R"({"error":{"code":404}})", Kind::text, "The data couldn't be read because it is missing."},
      {"[]", Kind::text, reply_texts::unexpectedReply},
      {"<html>", Kind::text, wrongFormat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // run() keeps its Outcome in a local that the callback writes to by reference, then returns
    // it. It therefore suits only operations that call back before they return; a later call would
    // write to an object that is gone.
    Outcome outcome = run(&DataViewModel::decodeAppleHealthInfo)(body(c.body), std::nullopt);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.kind, c.kind) << outcome;
    EXPECT_EQ(outcome.text, c.text);
  }
  EXPECT_EQ(run(&DataViewModel::decodeAppleHealthInfo)(std::nullopt, timedOut()).text, "The request timed out.");
}

// This callback takes two arguments instead of three, so the shared recorder does not fit and the
// test counts the calls in its own lambda.
TEST(SleepInfoReplyTest, ReportsFailuresAsAnErrorDictionary) {
  using Dictionary = std::map<std::string, std::string>;
  struct Case {
    std::optional<std::string> body;
    bool routerFailed;
    bool model;
    std::optional<Dictionary> error;
  };
  // With neither body nor failure the dictionary still comes, holding an empty string under
  // "error". An object whose data has the wrong type reads as wrong format, while a top-level
  // array reads as an unexpected reply.
  const Case cases[] = {
      {testing_support::replyFixture("GetSleepInfo"), false, true, std::nullopt},
      {std::nullopt, false, false, Dictionary{{"error", ""}}},
      {std::nullopt, true, false, Dictionary{{"error", "The request timed out."}}},
      {"", false, false, Dictionary{{"error", wrongFormat}}},
      {"[]", false, false, Dictionary{{"error", reply_texts::unexpectedReply}}},
      {R"({"data":"none"})", false, false, Dictionary{{"error", wrongFormat}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.value_or("<no body>"));
    int calls = 0;
    std::optional<SleepDataModel> model;
    std::optional<Dictionary> error;
    DataViewModel::decodeSleepInfo(c.body ? body(*c.body) : ReplyBody(), std::nullopt,
                                   c.routerFailed ? ReplyFailure(timedOut()) : ReplyFailure(),
                                   [&](std::optional<SleepDataModel> m, std::optional<Dictionary> e) {
                                     ++calls;
                                     model = std::move(m);
                                     error = std::move(e);
                                   });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(model.has_value(), c.model);
    // The whole map is compared, so a further key beside "error" would fail the row as well.
    EXPECT_EQ(error, c.error);
  }
}

TEST(RawReplyTest, HandsTheBodyOverUnread) {
  // These bytes are no JSON text, so an operation that tried to parse them could not hand them on
  // unchanged.
  const platform::Data jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  for (const auto& bytes : {jpeg, platform::Data{}}) {
    Outcome outcome;
    std::optional<platform::Data> received;
    // The timeout is passed along with both bodies, the empty one included, to show that a body
    // that is present wins over the failure.
    DataViewModel::passAttachmentData(bytes, std::nullopt, timedOut(), recorder<platform::Data>(outcome, &received));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(received, bytes) << "an empty body is still a body";
  }
  EXPECT_EQ(run(&DataViewModel::passStudyImageData)(std::nullopt, timedOut()).text, "The request timed out.");
  // With neither body nor failure the callback still runs once, with all three arguments empty, so
  // a caller waiting for an answer is not left hanging.
  Outcome nothing = run(&DataViewModel::passSurveyImageData)(std::nullopt, std::nullopt);
  EXPECT_EQ(nothing.calls, 1);
  EXPECT_EQ(nothing.kind, Kind::nothing);
}

TEST(DrugLogSaveReplyTest, ReadsTheMessageMember) {
  struct Case {
    std::optional<std::string> body;
    Kind kind;
    std::optional<std::string> text;
  };
  // The member's name includes the colon and the space: a reply with plain "Message" matches
  // neither shape and gives the unexpected-reply text. Once the right name is present it decides
  // the result, so a null there gives nothing even with an error envelope beside it. The envelope
  // is read only when the member is absent.
  const Case cases[] = {
      {testing_support::replyFixture("SaveStudyDrugLog"), Kind::model, std::nullopt},
      {R"({"Message: ":5})", Kind::nothing, std::nullopt},
      {R"({"Message: ":null,"error":{"code":1,"message":"m"}})", Kind::nothing, std::nullopt},
      {R"({"error":{"code":400,"message":"Invalid drug log"}})", Kind::failure, std::nullopt},
      {R"({"Message":"Updated","data":{}})", Kind::text, reply_texts::unexpectedReply},
      {"[]", Kind::text, reply_texts::unexpectedReply},
      {std::nullopt, Kind::nothing, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.value_or("<no body>"));
    Outcome outcome;
    std::optional<std::string> message;
    DataViewModel::decodeDrugLogSaveReply(c.body ? body(*c.body) : ReplyBody(), std::nullopt, std::nullopt,
                                          recorder<std::string>(outcome, &message));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.kind, c.kind) << outcome;
    EXPECT_EQ(outcome.text, c.text);
  }
  // The table checks only that a message arrived; this second pass over the same fixture checks
  // which one.
  Outcome saved;
  std::optional<std::string> message;
  DataViewModel::decodeDrugLogSaveReply(body(testing_support::replyFixture("SaveStudyDrugLog")), std::nullopt,
                                        std::nullopt, recorder<std::string>(saved, &message));
  EXPECT_EQ(message, "Study drug log updated successfully");
}

// The later call back needs a main loop.
class UploadReplyTest : public platform::UITest {};

TEST_F(UploadReplyTest, WithABodyCallsBackAtOnce) {
  struct Case {
    std::string body;
    Kind kind;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {testing_support::replyFixture("SaveSurveyImage"), Kind::model, std::nullopt},
      {R"({"error":{"code":413,"message":"Image too large"}})", Kind::failure, std::nullopt},
      {"{}", Kind::text, reply_texts::noDataFound},
      {"[]", Kind::text, reply_texts::unexpectedReply},
      {"<html>", Kind::text, wrongFormat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // The main loop is not run in this test, so a callback put off until later would leave the
    // count at 0.
    Outcome outcome = run(&DataViewModel::decodeSurveyImageReply)(body(c.body), std::nullopt);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.kind, c.kind) << outcome;
    EXPECT_EQ(outcome.text, c.text);
  }
  EXPECT_FALSE(loggedLineContaining("Survey image uploaded")) << "reply contents are never logged";
}

TEST_F(UploadReplyTest, WithoutABodyCallsBackLaterWithTheTimeoutText) {
  Outcome outcome;
  // The recorder is used directly, not through run(), because the callback comes after this call
  // returns. It refers to the local Outcome, which must stay alive until the loop has run.
  DataViewModel::decodeFlareSurveyImageReply(std::nullopt, std::nullopt, std::nullopt, recorder<ConsentDataModel>(outcome));
  EXPECT_EQ(outcome.calls, 0) << "not before the decoding operation returns";

  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.text, reply_texts::uploadTimedOut);

  Outcome failed;
  // A router failure brings its own text, which takes the place of the general upload timeout
  // text.
  DataViewModel::decodeSurveyImageReply(std::nullopt, std::nullopt, timedOut(), recorder<ConsentDataModel>(failed));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(failed.calls, 1);
  EXPECT_EQ(failed.text, "The request timed out.");
}

// A reply that never came takes the loader off the screen in front before the caller hears of
// it, whichever screen started the upload; a screen behind keeps its own.
TEST_F(UploadReplyTest, WithoutABodyTheFrontScreensLoaderComesOffFirst) {
  auto behind = std::make_shared<platform::UIViewController>();
  auto front = std::make_shared<platform::UIViewController>();
  auto navigation = platform::UINavigationController::withRoot(behind);
  show(navigation);
  navigation->pushViewController(front, false);
  // The push is allowed to settle before the loaders go up, so that the second screen is the one
  // in front when the reply is decoded.
  platform::RunLoop::main().runUntilIdle();
  showLoader(behind->view());
  showLoader(front->view());

  // Left empty until the callback runs, which keeps a callback that never came apart from one that
  // found 0 loaders.
  std::optional<std::size_t> loadersAtCallback;
  DataViewModel::decodeSurveyImageReply(
      std::nullopt, std::nullopt, std::nullopt,
      [&](std::optional<ConsentDataModel>, std::optional<FailureModel>, std::optional<std::string> text) {
        // The count is taken inside the callback because one taken afterwards could not tell
        // whether the loader went before or after the caller was told.
        loadersAtCallback = platform::ProgressHUD::allHUDs(*front->view()).size();
        EXPECT_EQ(text, reply_texts::uploadTimedOut);
      });
  platform::RunLoop::main().runUntilIdle();
  ASSERT_TRUE(loadersAtCallback);
  EXPECT_EQ(*loadersAtCallback, 0u);
  EXPECT_EQ(platform::ProgressHUD::allHUDs(*behind->view()).size(), 1u);
}

}  // namespace
}  // namespace app
