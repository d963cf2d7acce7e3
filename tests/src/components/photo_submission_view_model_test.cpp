#include "src/components/photo_submission_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "src/network/reply_texts.h"
#include "tests/support/app_back_end.h"
#include "tests/support/app_test.h"
#include "tests/support/main_loop_wait.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

template <typename Result>
struct Outcome {
  bool called = false;
  std::optional<std::string> error;
  std::optional<Result> result;
};

class PhotoSubmissionViewModelTest : public testing_support::AppTest {
 protected:
  Outcome<PhotoSubmissionModel> bodyParts(ScriptedReply reply) {
    backEnd.reply("GET", "images/get-body-parts/1", std::move(reply));
    auto outcome = std::make_shared<Outcome<PhotoSubmissionModel>>();
    PhotoSubmissionViewModel().fetchBodyPartList([outcome](auto error, auto result) {
      *outcome = {true, error, result};
    });
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return outcome->called; }));
    return *outcome;
  }
  Outcome<ConsentModel> save(ScriptedReply reply) {
    backEnd.reply("POST", "images/save-part-image", std::move(reply));
    auto outcome = std::make_shared<Outcome<ConsentModel>>();
    PhotoSubmissionViewModel().savePartImage(
        {{"description", "Left arm"}, {"id", "4"}, {"partImage", "AAEC"}, {"prevFileName", ""}},
        [outcome](auto error, auto result) {
          *outcome = {true, error, result};
        });
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return outcome->called; }));
    return *outcome;
  }
  testing_support::AppBackEnd backEnd;
};

TEST_F(PhotoSubmissionViewModelTest, TheBodyPartListComesBackOrEndsInAMessage) {
  auto listed = bodyParts(ScriptedReply(200, R"({"data":{"list":[{"id":3,"name":"Arm"}],"totalCount":1}})"));
  ASSERT_TRUE(listed.result && listed.result->list);
  EXPECT_EQ(listed.result->list->front().name, "Arm");
  EXPECT_FALSE(listed.error);

  EXPECT_EQ(bodyParts(ScriptedReply(400, R"({"error":{"code":400,"message":"Study closed"}})")).error, "Study closed");
  // A reply without its data still tells the participant something.
  auto empty = bodyParts(ScriptedReply(200, R"({})"));
  EXPECT_FALSE(empty.result);
  EXPECT_TRUE(empty.error);
}

TEST_F(PhotoSubmissionViewModelTest, TheUploadSendsItsBodyAndPassesTheReplyOn) {
  auto saved = save(ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  ASSERT_TRUE(saved.result);
  EXPECT_TRUE(saved.result->isSuccess);
  const auto sent = backEnd.requests().back();
  ASSERT_TRUE(sent.json);
  EXPECT_EQ((*sent.json)["partImage"], "AAEC");
  EXPECT_EQ((*sent.json)["prevFileName"], "");

  EXPECT_EQ(save(ScriptedReply(500, R"({"error":{"code":500,"message":"Storage full"}})")).error, "Storage full");
}

}  // namespace
}  // namespace app
