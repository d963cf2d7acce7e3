// Every reply the study server gives for every call of the app's catalogue is read by the
// app's own decoding operation for that call, as the app would read it.
#include <gtest/gtest.h>

#include <set>

#include "src/network/chat_sign_in.h"
#include "src/network/records/settings_data_model.h"
#include "src/network/web_api_type.h"
#include "tests/server/study_server_fixture.h"
#include "tests/src/network/case_decoders.h"

namespace study_server_test {
namespace {

using app::WebApiType;
using namespace app::decoding_test;
using nlohmann::json;

// What a participant's app would send for the calls that need more than an empty body.
json requestBody(std::string_view name) {
  const std::string photo = StudyServerTest::photoBase64();
  if (name == "UserAuthentication") return {{"email", "demo@example.org"}, {"password", "secret-12"}};
  if (name == "UserRegister") {
    static int registered = 0;
    return {{"email", "new" + std::to_string(++registered) + "@example.org"}, {"password", "secret-12"}};
  }
  if (name == "VerifyOTP") return {{"code", StudyServerTest::code}};
  if (name == "FetchAllQuest") return {{"forward", "NONE"}, {"studyId", "1"}};
  if (name == "SaveSurvey") return {{"surveyId", "101"}, {"forward", "TRUE"}, {"answer", "Better"}};
  if (name == "SaveFlareSurvey") return {{"surveyId", "1"}, {"forward", "NONE"}};
  if (name == "SavePartImage" || name == "SaveAffectedImage" || name == "SaveAffectedImgToPhotoGallery") {
    return {{"description", "Back"}, {"partImage", photo}};
  }
  if (name == "SaveSurveyImage" || name == "SaveFlareSurveyImage") {
    return {{"title", "fullBody"}, {"description", "frontOfYourBody"}, {"partImage", photo}};
  }
  if (name == "SaveUserPhotoDiary") return {{"title", "Left arm"}, {"photo", photo}};
  if (name == "CreateNewTicket") return {{"title", "Camera"}, {"description", "Dark pictures"}, {"attachment", photo}};
  if (name == "SaveSideEffect") return {{"description", "Redness"}, {"photo", photo}};
  if (name == "AddMedicine") return {{"medicineName", "Demo moisturising cream"}, {"dosage", "Thin layer"}};
  if (name == "SaveTextNote") return {{"title", "Calmer"}, {"text", "Less itch today"}};
  if (name == "SaveStudyDrugLog") return {{"drugLogId", "1"}, {"location", "Home"}};
  if (name == "SaveBulkAppleHeathInfo") return json::array({{{"date", "2026-12-12"}, {"steps", "4000"}, {"time", "420:390"}}});
  return json::object();
}

std::string pathOf(const WebApiType::CatalogueEntry& entry) {
  std::string path = "/api/" + std::string(entry.path);
  if (entry.payload == WebApiType::PayloadKind::number) path += "1";
  if (entry.payload == WebApiType::PayloadKind::numberAndText) path += "1/2026-12-12";
  return path;
}

bool isQueryCase(const WebApiType::CatalogueEntry& entry) {
  return entry.payload == WebApiType::PayloadKind::query || entry.payload == WebApiType::PayloadKind::bodyAsQuery;
}

// The calls whose reply is a stored picture, asked for by its name.
const std::set<std::string_view> pictureCases{"GetStudyImages",   "GetSurveyImages", "GetAffectedAreaImages",
                                               "GetAttachment",    "UserPhotoDiary",  "GetSideEffectPhoto"};

class StudyServerContractTest : public StudyServerTest {
 protected:
  httplib::Result send(const WebApiType::CatalogueEntry& entry, const std::string& picture) {
    const json body = requestBody(entry.name);
    std::string path = pathOf(entry);
    if (pictureCases.contains(entry.name)) {
      path += "?imagePath=" + picture;
    } else if (isQueryCase(entry) && !body.empty()) {
      std::string separator = "?";
      for (const auto& [key, value] : body.items()) {
        path += separator + key + "=" + value.get<std::string>();
        separator = "&";
      }
    }
    if (entry.name == "VerifyOTP") data("POST", "/api/otp/sendOtp?type=email");
    const std::string kept = token;
    auto result = call(std::string(app::toString(entry.method)), path, isQueryCase(entry) ? json(nullptr) : body);
    if (entry.name == "UserRegister") token = kept;
    return result;
  }
};

TEST_F(StudyServerContractTest, EveryReplyDecodesWithTheAppsDecoder) {
  signUp();
  enrol();
  const std::set<std::string_view> signingOff{"UserLogout", "WithdrawalAccount"};
  // The first round fills every list; the second reads them back.
  std::string picture = "none";
  for (const auto& entry : WebApiType::catalogue) {
    if (signingOff.contains(entry.name)) continue;
    auto result = send(entry, picture);
    ASSERT_TRUE(result) << entry.name;
    EXPECT_LT(result->status, 500) << entry.name << ": " << result->body;
  }
  const json review = data("POST", "/api/study/reviewStudy", json::object());
  ASSERT_TRUE(review.is_array() && !review.empty());
  picture = review.back()["studyImages"][0]["filename"][0].get<std::string>();

  std::map<std::string, app::decoding_test::Run> decoders = caseDecoders();
  decoders.emplace("GetAccountSettingData", run(&DVM::decodeAccountSettings));
  // Signing off last: after it the token is spent.
  std::vector<WebApiType::CatalogueEntry> order;
  for (const auto& entry : WebApiType::catalogue) {
    if (!signingOff.contains(entry.name)) order.push_back(entry);
  }
  for (const auto& entry : WebApiType::catalogue) {
    if (entry.name == "UserLogout") order.push_back(entry);
  }
  for (const auto& entry : WebApiType::catalogue) {
    if (entry.name == "WithdrawalAccount") order.push_back(entry);
  }
  for (const auto& entry : order) {
    SCOPED_TRACE(std::string(entry.name));
    if (signingOff.contains(entry.name)) signIn();
    auto result = send(entry, picture);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    const auto decoder = decoders.find(std::string(entry.name));
    if (decoder != decoders.end()) {
      const Outcome outcome = decoder->second(body(result->body), std::nullopt);
      EXPECT_EQ(outcome.calls, 1);
      EXPECT_EQ(outcome.kind, Outcome::Kind::model) << outcome << "\n" << result->body;
    } else if (pictureCases.contains(entry.name)) {
      EXPECT_TRUE(result->body.starts_with("\xFF\xD8")) << "a JPEG picture";
    } else {
      EXPECT_TRUE(json::accept(result->body)) << result->body;
    }
  }
}

TEST_F(StudyServerContractTest, CallsWithoutAValidBearerGetTheSessionExpiredFailure) {
  for (const std::string& presented : {std::string(), std::string("not-a-session")}) {
    token = presented;
    for (const auto& entry : WebApiType::catalogue) {
      if (entry.headers == WebApiType::Headers::noHeaders) continue;
      auto result = call(std::string(app::toString(entry.method)), pathOf(entry), json::object());
      ASSERT_TRUE(result) << entry.name;
      EXPECT_EQ(result->status, 401) << entry.name;
      const Outcome outcome = run(&DVM::decodeTaskList)(body(result->body), std::nullopt);
      EXPECT_EQ(outcome.failureCode, 401) << entry.name;
    }
  }
}

// The chat token, asked for beside the catalogue: read by the app, the participant's own, the
// same at every sign-in and after a restart, and only for a session whose code was accepted.
TEST_F(StudyServerContractTest, TheChatTokenIsTheParticipantsOwnAndKept) {
  const auto chatToken = [this] {
    auto result = call("GET", "/api/chat/getChatToken");
    return result ? app::chatTokenFrom(body(result->body)) : std::nullopt;
  };
  signUp("ana@example.org");
  const auto anas = chatToken();
  ASSERT_TRUE(anas);
  EXPECT_EQ(anas->size(), 64u);
  signIn("ana@example.org");
  restart();
  EXPECT_EQ(chatToken(), anas);

  signUp("carl@example.org");
  const auto carls = chatToken();
  ASSERT_TRUE(carls);
  EXPECT_NE(carls, anas);

  const json waiting = data("POST", "/api/qir/authenticate", {{"email", "ana@example.org"}, {"password", "secret-12"}});
  for (const std::string& presented : {waiting.value("authToken", ""), std::string()}) {
    token = presented;
    EXPECT_FALSE(chatToken()) << "session: " << (presented.empty() ? "none" : "waiting for its code");
  }
  EXPECT_EQ(console.find(*anas), std::string::npos);
}

}  // namespace
}  // namespace study_server_test
