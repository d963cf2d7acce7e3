/*
 * Checks how the image-quality client turns the rating service's replies into a verdict, and what
 * it sends to get them. The first tests hand JSON straight to judge, which needs no network and
 * yields an alert text, diagnostic lines or no verdict. The fixture tests run start and decode
 * against a local test server, with the shared configuration pointed at it. There an empty verdict
 * means the check failed, while a verdict without an alert means the photo may be used.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/camera_feed.h"
#include "src/network/image_quality_service.h"
#include "tests/support/app_test.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/test_back_end.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

// Alerts are compared whole with these texts, so a change of wording in the service has to be made
// here too.
constexpr const char* kBlurryAndDark = "Image is blurry & dark, please retake or choose another one.";
constexpr const char* kBlurry = "Image is blurry, please retake or choose another one.";
constexpr const char* kDark = "Image is dark, please retake or choose another one.";

nlohmann::json rating(double score, double sharpness, double brightness) {
  return {{"status", "success"}, {"quality", {{"score", score}}}, {"sharpness", sharpness}, {"brightness", brightness}};
}

TEST(QualityVerdictTest, RatingsBelowTheQualityThresholdSayWhatIsWrong) {
  struct Case {
    nlohmann::json reply;
    std::optional<std::string> alert;
  };
  // The default threshold is 0.6 and a value equal to it passes. An overall score of 0.59 with
  // sharpness 0.7 and brightness 0.3 blames darkness alone, while a score of 0.6 raises no alert
  // even with both others at 0. A low score whose two causes both pass raises none either, as
  // there is nothing to tell the user to mend.
  const Case cases[] = {
      {rating(0.59, 0.7, 0.3), kDark},
      {rating(0.59, 0.3, 0.7), kBlurry},
      {rating(0.1, 0.1, 0.1), kBlurryAndDark},
      {rating(0.59, 0.6, 0.6), std::nullopt},
      {rating(0.6, 0, 0), std::nullopt},
      {rating(0.2, 0.9, 0.9), std::nullopt},
      // Missing or non-numeric scores read as 0.
      {{{"status", "success"}, {"quality", nlohmann::json::object()}}, kBlurryAndDark},
      {{{"status", "success"}, {"quality", {{"score", "high"}}}, {"sharpness", 0.9}, {"brightness", "x"}}, kDark},
  };
  for (const Case& c : cases) {
    const auto verdict = ImageQualityService::judge(c.reply, QualityThresholds{});
    ASSERT_TRUE(verdict) << c.reply;
    EXPECT_EQ(verdict->alert, c.alert) << c.reply;
    EXPECT_TRUE(verdict->diagnostics) << c.reply;
  }
  const auto lines = ImageQualityService::judge(rating(0.5, 1, 0.25), QualityThresholds{})->diagnostics;
  EXPECT_EQ((*lines)[0], "Quality Received = 0.5 > 0.6");
  EXPECT_EQ((*lines)[1], "Brightness = 0.25 > 0.6");
  EXPECT_EQ((*lines)[2], "Sharpness = 1.0 > 0.6");
}

// A status other than the string success is a refusal, even the number 1. The service's own
// message is shown if there is one; an error that is absent, is plain text or holds just a code
// falls back to the daily limit text.
TEST(QualityVerdictTest, RefusalsShowTheServicesMessageOrTheDailyLimit) {
  struct Case {
    nlohmann::json reply;
    std::optional<std::string> alert;
  };
  const Case cases[] = {
      {{{"status", "failure"}, {"error", {{"message", "Invalid credentials"}}}}, "Invalid credentials"},
      {{{"status", "failure"}, {"error", {{"code", 32}}}}, kDailyLimitText},
      {{{"status", "failure"}}, kDailyLimitText},
      {{{"status", "failure"}, {"error", "text"}}, kDailyLimitText},
      {{{"status", 1}, {"error", {{"message", "odd"}}}}, "odd"},
  };
  for (const Case& c : cases) {
    const auto verdict = ImageQualityService::judge(c.reply, QualityThresholds{});
    ASSERT_TRUE(verdict) << c.reply;
    EXPECT_EQ(verdict->alert, c.alert) << c.reply;
    EXPECT_FALSE(verdict->diagnostics);
  }
}

// An empty quality object is still judged, with its score read as 0, but a missing one or a bare
// number gives no verdict at all.
TEST(QualityVerdictTest, RatingsWithoutAQualityObjectAndNonObjectsAreFailedChecks) {
  for (const auto& reply : {nlohmann::json{{"status", "success"}}, nlohmann::json{{"status", "success"}, {"quality", 3}},
                            nlohmann::json::array(), nlohmann::json("success")}) {
    EXPECT_FALSE(ImageQualityService::judge(reply, QualityThresholds{})) << reply;
  }
}

class QualityServiceTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::UserDefaults::resetStandard();
    // The configuration is shared by the whole process, so a copy is kept here and put back in
    // TearDown.
    saved_ = AppConfig::shared();
    AppConfig::shared().imageQualityServiceURL = server.baseURL() + "quality/";
    AppConfig::shared().imageQualityUserId = "12345678";
    AppConfig::shared().imageQualitySecret = "abcdefghijklmnopqrstuvwxyz012345";
    photo = platform::UIImage::withCGImage(platform::generatedCameraFrame(64, 48));
  }
  void TearDown() override {
    AppConfig::shared() = saved_;
    AppTest::TearDown();
  }
  // Runs one check and answers its verdict; the outer optional is empty when it never called back.
  std::optional<std::optional<QualityVerdict>> check() {
    std::optional<std::optional<QualityVerdict>> outcome;
    ImageQualityService::start(*photo)([&](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
      ImageQualityService::decode(body, response, failure,
                                  [&](std::optional<QualityVerdict> verdict, auto, auto) { outcome = std::move(verdict); });
    });
    // An empty verdict ends the wait as well, since has_value looks at the outer optional alone.
    testing_support::waitOnMainLoop([&] { return outcome.has_value(); });
    return outcome;
  }

  testing_support::TestBackEnd server;
  std::shared_ptr<platform::UIImage> photo;

 private:
  AppConfig saved_;
};

TEST_F(QualityServiceTest, ThePhotoAndSecretGoOverPlainHttpOnlyToThisMachine) {
  // A good rating stands ready, so a photo that did get through would give a verdict and fail the
  // test.
  server.reply("POST", "/quality/1.0/check.json", ScriptedReply{200, rating(0.9, 0.9, 0.9).dump()});
  // "127.1" reaches the test server, but names no host the rule knows as this machine.
  const std::string port = server.baseURL().substr(server.baseURL().rfind(':'));
  AppConfig::shared().imageQualityServiceURL = "http://127.1" + port;
  std::vector<std::string> logged;
  platform::Log::setSink([&](platform::Log::Level, std::string_view line) { logged.emplace_back(line); });
  const auto outcome = check();
  // The sink writes to a local vector, so it is removed before the first ASSERT can return from
  // the test.
  platform::Log::setSink(nullptr);
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(*outcome);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_NE(std::find(logged.begin(), logged.end(),
                      "Error: the image-quality address is neither https nor on this machine; nothing is sent"),
            logged.end());
}

TEST_F(QualityServiceTest, SendsTheAccountAndThePhotoAsAMultipartForm) {
  server.reply("POST", "/quality/1.0/check.json", ScriptedReply{200, rating(0.9, 0.9, 0.9).dump()});
  const auto outcome = check();
  ASSERT_TRUE(outcome && *outcome);
  EXPECT_EQ((*outcome)->alert, std::nullopt);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  std::map<std::string, testing_support::ReceivedPart> parts;
  for (const auto& part : requests[0].parts) parts[part.name] = part;
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts["models"].content, "properties,quality");
  EXPECT_EQ(parts["api_user"].content, "12345678");
  EXPECT_EQ(parts["api_secret"].content, "abcdefghijklmnopqrstuvwxyz012345");
  EXPECT_TRUE(parts["api_user"].fileName.empty());
  EXPECT_EQ(parts["media"].fileName, "velm.jpg");
  EXPECT_EQ(parts["media"].contentType, "image/jpg");
  EXPECT_TRUE(platform::UIImage::fromData(platform::Data(parts["media"].content.begin(), parts["media"].content.end())));
  // The photograph is the last part.
  const std::string& body = requests[0].body;
  // Comparing the first media name with the last api_ name puts both account fields ahead of the
  // picture.
  EXPECT_GT(body.find("name=\"media\""), body.rfind("name=\"api_"));
  EXPECT_FALSE(requests[0].headers.value("Authorization"));
}

// The stored 0.8 replaces the default for quality, so a score of 0.7 now fails. The text stored
// for sharpness is ignored and 0.6 stays, which makes 0.5 blurry; brightness at 0.9 passes.
TEST_F(QualityServiceTest, StoredThresholdsApplyWhenTheyAreNumbers) {
  server.reply("POST", "/quality/1.0/check.json", ScriptedReply{200, rating(0.7, 0.5, 0.9).dump()});
  platform::UserDefaults::standard().set(0.8, "quality");
  platform::UserDefaults::standard().set("strict", "sharpness");
  const auto outcome = check();
  ASSERT_TRUE(outcome && *outcome);
  EXPECT_EQ((*outcome)->alert, kBlurry);
  EXPECT_EQ((*(*outcome)->diagnostics)[0], "Quality Received = 0.7 > 0.8");
}

TEST_F(QualityServiceTest, ServiceFailuresEndWithoutAVerdict) {
  // Status 200 is not enough: a body that is no JSON still calls back, with an empty verdict.
  server.reply("POST", "/quality/1.0/check.json", ScriptedReply{200, "<html>busy</html>"});
  auto outcome = check();
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(*outcome);

  server.reply("POST", "/quality/1.0/check.json", ScriptedReply{200, "{}"}.droppedAfter(1));
  outcome = check();
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(*outcome);
}

TEST_F(QualityServiceTest, AnUnconfiguredAccountSendsNothing) {
  // The user id stays set, so a missing secret alone is enough to stop the request, and the caller
  // is still called back.
  AppConfig::shared().imageQualitySecret.clear();
  const auto outcome = check();
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(*outcome);
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace app
