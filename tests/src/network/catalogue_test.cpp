#include "src/network/web_api_type.h"

#include <string>
#include <vector>

#include "platform/foundation/log.h"
#include "src/app/app_config.h"
#include "src/app/session_store.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::HTTPHeaders;

constexpr HTTPMethod GET = HTTPMethod::get;
constexpr HTTPMethod POST = HTTPMethod::post;

// Where a case's parameters go.
enum class Sent { body, query, bodyNew, list, nothing };

class CatalogueTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    saved_ = AppConfig::shared();
    AppConfig::shared().apiBaseURL = "https://api.example.org/api/";
    AppConfig::shared().developmentBaseURL = "https://dev.example.org/api/";
  }
  void TearDown() override {
    AppConfig::shared() = saved_;
    AppTest::TearDown();
  }

  const TextParameters texts{{"studyId", "12"}, {"answer", "a b&c"}};
  const Parameters anyValues{{"firstName", "Ada"}, {"userRoles", {1, 2}}, {"isMinor", false}};
  const std::vector<TextParameters> list{{{"steps", "10"}}, {{"steps", "20"}}};

 private:
  AppConfig saved_;
};

TEST_F(CatalogueTest, EveryCaseHasItsPathMethodTaskAndHeaders) {
  struct Row {
    WebApiType route;
    std::string name;
    std::string path;
    HTTPMethod method;
    Sent sent;
    bool headers;
  };
  const std::vector<Row> rows = {
      {WebApiType::UserAuthentication(texts), "UserAuthentication", "qir/authenticate", POST, Sent::body, false},
      {WebApiType::UserRegister(anyValues), "UserRegister", "qir/registerUser", POST, Sent::bodyNew, false},
      {WebApiType::VerifyOTP(texts), "VerifyOTP", "otp/verifyOtp", POST, Sent::body, true},
      {WebApiType::NewPassword(texts), "NewPassword", "password/forget-password", POST, Sent::body, false},
      {WebApiType::FetchAllQuest(texts), "FetchAllQuest", "answers/save", POST, Sent::body, true},
      {WebApiType::SentOTP(texts), "SentOTP", "otp/sendOtp", POST, Sent::query, true},
      {WebApiType::SentConsentForm(texts), "SentConsentForm", "consent/saveUserConsent", POST, Sent::body, true},
      {WebApiType::SavePartImage(texts), "SavePartImage", "images/save-part-image", POST, Sent::body, true},
      {WebApiType::SaveAffectedImage(texts), "SaveAffectedImage", "images/save-affected-image", POST, Sent::body, true},
      {WebApiType::SaveSurvey(texts), "SaveSurvey", "qir/survey/answer-save", POST, Sent::body, true},
      {WebApiType::SaveFlareSurvey(texts), "SaveFlareSurvey", "flareTask/save-flare-survey-ans", POST, Sent::body, true},
      {WebApiType::SaveAppointment(texts), "SaveAppointment", "appointment/saveAppointment", POST, Sent::body, true},
      {WebApiType::GetAppointmentList(41), "GetAppointmentList", "appointment/getAppointmentsAndTasks/studyId=41", GET, Sent::nothing, true},
      {WebApiType::SaveAppleHeathInfo(texts), "SaveAppleHeathInfo", "appleHealth/saveAppleHeathInfo", POST, Sent::body, true},
      {WebApiType::SaveBulkAppleHeathInfo(list), "SaveBulkAppleHeathInfo", "appleHealth/saveHeathAndSleepDataList", POST, Sent::list, true},
      {WebApiType::GetAppleHeathInfo(41, "2024-03-01"), "GetAppleHeathInfo", "appleHealth/getPatientAppleHeathInfo/41/2024-03-01", GET, Sent::nothing, true},
      {WebApiType::SaveSleepInfo(texts), "SaveSleepInfo", "patientSleep/saveSleepInfo", POST, Sent::body, true},
      {WebApiType::GetSleepInfo(41, "2024-03-01"), "GetSleepInfo", "patientSleep/getPatientSleepInfo/41/2024-03-01", GET, Sent::nothing, true},
      {WebApiType::GetVoiceNotesList(41), "GetVoiceNotesList", "userVoiceDiary/getUserVoiceDiaries/41", GET, Sent::nothing, true},
      {WebApiType::GetFlareVoiceNotesList(41, "2024-03-01"), "GetFlareVoiceNotesList", "flareTask/getUserFlareVoiceDiaries/41/2024-03-01", GET, Sent::nothing, true},
      {WebApiType::SaveRecording(texts), "SaveRecording", "userVoiceDiary/uploadUserVoice/", POST, Sent::body, true},
      {WebApiType::SaveFlareRecording(texts), "SaveFlareRecording", "flareTask/uploadUserFlareVoice", POST, Sent::body, true},
      {WebApiType::SaveTextNote(texts), "SaveTextNote", "userTextDiary/saveUserTextDiary", POST, Sent::body, true},
      {WebApiType::GetTextNote(41), "GetTextNote", "userTextDiary/getUserTextDiaries/41", GET, Sent::nothing, true},
      {WebApiType::UpdateSettings(texts), "UpdateSettings", "users/updateAccountSettings", POST, Sent::query, true},
      {WebApiType::GetAccountSettingData(texts), "GetAccountSettingData", "users/getAccountSettingData", POST, Sent::query, true},
      {WebApiType::GetScreeningData(texts), "GetScreeningData", "study/reviewStudy", POST, Sent::body, true},
      {WebApiType::GetStudyImages(texts), "GetStudyImages", "study/getImage", GET, Sent::query, true},
      {WebApiType::AllBodyImages(texts), "AllBodyImages", "qir/surveyImage/getAllImages", POST, Sent::query, true},
      {WebApiType::AllFlareBodyImages(texts), "AllFlareBodyImages", "flareTask/getAllImages", POST, Sent::query, true},
      {WebApiType::SaveSurveyImage(texts), "SaveSurveyImage", "qir/surveyImage/save-survey-image", POST, Sent::body, true},
      {WebApiType::SaveFlareSurveyImage(texts), "SaveFlareSurveyImage", "flareTask/save-flare-image", POST, Sent::body, true},
      {WebApiType::SaveEstimationArea(texts), "SaveEstimationArea", "patientSelfEstimation/savePatientSelfEstimation", POST, Sent::body, true},
      {WebApiType::GetSurveyImages(texts), "GetSurveyImages", "kestrin/surveyImages/getImage", POST, Sent::query, true},
      {WebApiType::GetAffectedAreaImages(texts), "GetAffectedAreaImages", "affectedAreaImage/getAffectedAreaImage", POST, Sent::query, true},
      {WebApiType::WithdrawalAccount(texts), "WithdrawalAccount", "users/withdrawalAccount", POST, Sent::body, true},
      {WebApiType::AddNotificationSchedule(texts), "AddNotificationSchedule", "notifications/addNotificationSchedule", POST, Sent::body, true},
      {WebApiType::GetWeeksAndStatus(texts), "GetWeeksAndStatus", "affectedAreaImage/getImageMonthsAndStatusForQir", GET, Sent::query, true},
      {WebApiType::GetMonthWisePhotos(texts), "GetMonthWisePhotos", "affectedAreaImage/getImagesByMonthForQirStudy", GET, Sent::query, true},
      {WebApiType::CreateNewTicket(texts), "CreateNewTicket", "suggestionTicket/saveSuggestionTicket", POST, Sent::body, true},
      {WebApiType::FetchTicketList(texts), "FetchTicketList", "suggestionTicket/getAllSuggestionTicket", GET, Sent::query, true},
      {WebApiType::GetAttachment(texts), "GetAttachment", "suggestionTicket/getTicketAttachment", GET, Sent::query, true},
      {WebApiType::SaveAffectedImgToPhotoGallery(texts), "SaveAffectedImgToPhotoGallery", "affectedAreaImage/saveAffectedAreaImage", POST, Sent::body, true},
      {WebApiType::SaveUserPhotoDiary(texts), "SaveUserPhotoDiary", "userPhotoDiary/saveUserPhotoDiaryForQirStudy", POST, Sent::body, true},
      {WebApiType::GetPhotoDiary(texts), "GetPhotoDiary", "userPhotoDiary/getUserPhotoDiaries", GET, Sent::query, true},
      {WebApiType::UserPhotoDiary(texts), "UserPhotoDiary", "userPhotoDiary/getPhoto", GET, Sent::query, true},
      {WebApiType::FetchMedList(texts), "FetchMedList", "patientMedication/getPatientMedication", GET, Sent::query, true},
      {WebApiType::AddMedicine(texts), "AddMedicine", "patientMedication/savePatientMedication", POST, Sent::body, true},
      {WebApiType::FetchAllMedQuest(texts), "FetchAllMedQuest", "qir/medication/save", POST, Sent::body, true},
      {WebApiType::FetchAllNewMedQuest(texts), "FetchAllNewMedQuest", "qir/savePrescriptionAndOtcMedication", POST, Sent::body, true},
      {WebApiType::FetchFlareAllMedQuest(texts), "FetchFlareAllMedQuest", "flareTask/save-flare-medication", POST, Sent::body, true},
      {WebApiType::UpdateMedication(texts), "UpdateMedication", "medicationAnswers/updateMedicineEndDateQirStudy", POST, Sent::query, true},
      {WebApiType::GetTakenMedication(texts), "GetTakenMedication", "medicationAnswers/patientTakenMedicine", POST, Sent::query, true},
      {WebApiType::FetchMedHistoryQues(texts), "FetchMedHistoryQues", "medicalHistory/answers/save", POST, Sent::body, true},
      {WebApiType::FetchMedHistoryQuesKestrin(texts), "FetchMedHistoryQuesKestrin", "qir/medicalHistory/answers/saveAnswers", POST, Sent::body, true},
      {WebApiType::SideEffectsList(texts), "SideEffectsList", "adverseEventAnswers/getPatientAdverseEvents", GET, Sent::query, true},
      {WebApiType::SaveSideEffect(texts), "SaveSideEffect", "adverseEvents/saveAdverseEvents", POST, Sent::body, true},
      {WebApiType::GetSideEffectPhoto(texts), "GetSideEffectPhoto", "adverseEvents/getPhoto", GET, Sent::query, true},
      {WebApiType::SaveSideEffectQuestionare(texts), "SaveSideEffectQuestionare", "adverseEventAnswers/save", POST, Sent::body, true},
      {WebApiType::SaveEnvironmenFactors(texts), "SaveEnvironmenFactors", "environmentFactor/saveEnvironmentFactors", POST, Sent::body, true},
      {WebApiType::SaveSideEffectFollowupQuestionare(texts), "SaveSideEffectFollowupQuestionare", "AdverseEventFollowUp/save", POST, Sent::body, true},
      {WebApiType::GetDrugLogDetails(texts), "GetDrugLogDetails", "studyDrugLog/getStudyDrugLogByPatientId", GET, Sent::query, true},
      {WebApiType::SaveStudyDrugLog(texts), "SaveStudyDrugLog", "studyDrugLog/updateStudyDrugLog", POST, Sent::body, true},
      {WebApiType::GetLabDataList(texts), "GetLabDataList", "patientLabTests/getPatientLabTests", GET, Sent::query, true},
      {WebApiType::GetMedicationTypesByUserId(texts), "GetMedicationTypesByUserId", "qir/medication/getMedicationTypesByUserId", GET, Sent::query, true},
      {WebApiType::UserLogout(), "UserLogout", "logout", POST, Sent::nothing, true},
      {WebApiType::ResendOTP(), "ResendOTP", "otp/resend-code", POST, Sent::nothing, true},
      {WebApiType::SaveUserTask(), "SaveUserTask", "qir/patient/saveUserTasks", POST, Sent::nothing, true},
      {WebApiType::FetchAllStudy(), "FetchAllStudy", "study/fetchStudies", GET, Sent::nothing, true},
      {WebApiType::GetConsent(), "GetConsent", "consent/getConsentForm", GET, Sent::nothing, true},
      {WebApiType::GetBodyPartList(), "GetBodyPartList", "images/get-body-parts/1", GET, Sent::nothing, true},
      {WebApiType::GetApproval(), "GetApproval", "patient/getPatientStudyStatus", GET, Sent::nothing, true},
      {WebApiType::GetNotification(), "GetNotification", "notifications/list", GET, Sent::nothing, true},
      {WebApiType::GetTaskList(), "GetTaskList", "qir/patient/task-list", GET, Sent::nothing, true},
      {WebApiType::GetFlareTaskList(), "GetFlareTaskList", "flareTask/task-list", GET, Sent::nothing, true},
      {WebApiType::GetImageQuality(), "GetImageQuality", "kestrin/imageQuality/getImageQuality", GET, Sent::nothing, true},
      {WebApiType::GetSurveyList(), "GetSurveyList", "qir/patient/task-list", GET, Sent::nothing, true},
      {WebApiType::GetStudyTeamList(), "GetStudyTeamList", "admin/getActiveStudyTeam", GET, Sent::nothing, true},
      {WebApiType::GetNotificationTimezone(), "GetNotificationTimezone", "notifications/timezones", GET, Sent::nothing, true},
      {WebApiType::GetNotificationScheduled(), "GetNotificationScheduled", "notifications/getNotificationSchedule", GET, Sent::nothing, true},
      {WebApiType::FetchMedicines(), "FetchMedicines", "medicine/getAllMedicineContent", GET, Sent::nothing, true},
      {WebApiType::photosInstructions(), "photosInstructions", "kestrin/instructionsForPhotograph", GET, Sent::nothing, false},
  };
  ASSERT_EQ(rows.size(), WebApiType::caseCount);
  SessionStore::setAccessToken("tok");

  for (std::size_t index = 0; index < rows.size(); ++index) {
    const Row& row = rows[index];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.route.apiCase(), static_cast<WebApiType::Case>(index));
    EXPECT_EQ(row.route.name(), row.name);
    EXPECT_EQ(row.route.path(), row.path);
    EXPECT_EQ(row.route.httpMethod(), row.method);

    HTTPTask expected;
    switch (row.sent) {
      case Sent::body: expected.kind = HTTPTask::requestWith{Parameters(texts), std::nullopt}; break;
      case Sent::query: expected.kind = HTTPTask::requestWith{std::nullopt, Parameters(texts)}; break;
      case Sent::bodyNew: expected.kind = HTTPTask::requestNew{anyValues}; break;
      case Sent::list: expected.kind = HTTPTask::requestArrayNew{list}; break;
      case Sent::nothing: expected.kind = HTTPTask::request{}; break;
    }
    EXPECT_EQ(row.route.task(), expected);

    const auto headers = row.route.headers();
    ASSERT_EQ(headers.has_value(), row.headers);
    if (headers) {
      EXPECT_EQ(headers->fields(), (HTTPHeaders{{"Content-Type", "application/json"}, {"Authorization", "Bearer tok"}}.fields()));
    }

    const bool development = row.route.apiCase() == WebApiType::Case::photosInstructions;
    EXPECT_EQ(row.route.baseURL(), development ? "https://dev.example.org/api/" : "https://api.example.org/api/");
  }
}

TEST_F(CatalogueTest, NumbersAndTextsGoIntoThePathUnchanged) {
  EXPECT_EQ(WebApiType::GetAppointmentList(2).path(), "appointment/getAppointmentsAndTasks/studyId=2");
  EXPECT_EQ(WebApiType::GetAppointmentList(-7).path(), "appointment/getAppointmentsAndTasks/studyId=-7");
  EXPECT_EQ(WebApiType::GetFlareVoiceNotesList(15, "2024-02-29").path(), "flareTask/getUserFlareVoiceDiaries/15/2024-02-29");
  EXPECT_EQ(WebApiType::GetSleepInfo(9, "a b/c").path(), "patientSleep/getPatientSleepInfo/9/a b/c");
  EXPECT_EQ(WebApiType::GetTextNote(INT64_MIN).path(), "userTextDiary/getUserTextDiaries/-9223372036854775808");
}

TEST_F(CatalogueTest, TaskListAndSurveyListDifferOnlyInName) {
  const auto tasks = WebApiType::GetTaskList();
  const auto surveys = WebApiType::GetSurveyList();
  EXPECT_EQ(tasks.path(), surveys.path());
  EXPECT_EQ(tasks.httpMethod(), surveys.httpMethod());
  EXPECT_EQ(tasks.task(), surveys.task());
  EXPECT_EQ(tasks.headers()->fields(), surveys.headers()->fields());
  EXPECT_NE(tasks.name(), surveys.name());
}

TEST_F(CatalogueTest, AuthorizationFollowsTheStoredTokenAtEachCall) {
  const auto route = WebApiType::UserLogout();
  EXPECT_EQ(route.headers()->value("Authorization"), "");  // nothing stored: not even the word
  SessionStore::setAccessToken("");
  EXPECT_EQ(route.headers()->value("Authorization"), "Bearer ");
  SessionStore::setAccessToken("first");
  EXPECT_EQ(route.headers()->value("Authorization"), "Bearer first");
  SessionStore::setAccessToken("second");
  EXPECT_EQ(route.headers()->value("Authorization"), "Bearer second");
  LogoutViewModel().clearUserSession();
  EXPECT_EQ(route.headers()->value("Authorization"), "");
  EXPECT_EQ(route.headers()->value("Content-Type"), "application/json");
}

TEST_F(CatalogueTest, RequestDescriptionJoinsBaseAndPathAndPlacesTheParameters) {
  struct Case {
    std::string label;
    WebApiType route;
    std::string url;
    std::string method;
    Parameters body;
  };
  const std::vector<Case> cases = {
      {"body", WebApiType::SaveSurvey(texts), "https://api.example.org/api/qir/survey/answer-save", "POST", Parameters(texts)},
      {"query on a POST", WebApiType::SentOTP({{"type", "email"}}), "https://api.example.org/api/otp/sendOtp?type=email", "POST",
       Parameters::object()},
      {"query encoded, keys sorted", WebApiType::GetMonthWisePhotos({{"studyId", "3"}, {"month", "2024-01 & 02"}}),
       "https://api.example.org/api/affectedAreaImage/getImagesByMonthForQirStudy?month=2024-01%20%26%2002&studyId=3", "GET",
       Parameters::object()},
      {"body sent as query", WebApiType::GetMedicationTypesByUserId({{"userId", "77"}}),
       "https://api.example.org/api/qir/medication/getMedicationTypesByUserId?userId=77", "GET", Parameters::object()},
      {"any values", WebApiType::UserRegister(anyValues), "https://api.example.org/api/qir/registerUser", "POST", anyValues},
      {"list is sent nowhere", WebApiType::SaveBulkAppleHeathInfo(list),
       "https://api.example.org/api/appleHealth/saveHeathAndSleepDataList", "POST", Parameters::object()},
      {"empty query", WebApiType::GetPhotoDiary({}), "https://api.example.org/api/userPhotoDiary/getUserPhotoDiaries", "GET",
       Parameters::object()},
      {"trailing slash kept", WebApiType::SaveRecording({}), "https://api.example.org/api/userVoiceDiary/uploadUserVoice/", "POST",
       Parameters::object()},
      {"text in the path escaped", WebApiType::GetFlareVoiceNotesList(15, "a b?c"),
       "https://api.example.org/api/flareTask/getUserFlareVoiceDiaries/15/a%20b%3Fc", "GET", Parameters::object()},
      {"development base", WebApiType::photosInstructions(), "https://dev.example.org/api/kestrin/instructionsForPhotograph", "GET",
       Parameters::object()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto description = c.route.asURLRequest();
    ASSERT_TRUE(description);
    EXPECT_EQ(description->request.url, c.url);
    EXPECT_EQ(description->request.method, c.method);
    EXPECT_EQ(description->bodyParameters, c.body);
    EXPECT_TRUE(description->request.headers.empty());  // each request function adds them
    EXPECT_FALSE(description->request.body);
  }
}

TEST_F(CatalogueTest, BaseURLMustBeAnAbsoluteHTTPURL) {
  struct Case {
    std::string base;
    std::optional<std::string> url;
  };
  const std::vector<Case> cases = {
      {"https://api.example.org/api", "https://api.example.org/api/logout"},
      {"HTTP://127.0.0.1:8080/", "HTTP://127.0.0.1:8080/logout"},
      {"", std::nullopt},
      {"api.example.org/api/", std::nullopt},
      {"ftp://api.example.org/api/", std::nullopt},
      {"file:///etc/", std::nullopt},
      {"https:///api/", std::nullopt},
      {"https://api.example.org/my api/", std::nullopt},
      {"https://api.example.org/{api}/", std::nullopt},
  };
  platform::Log::setSink([](platform::Log::Level, std::string_view) {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    AppConfig::shared().apiBaseURL = c.base;
    const auto description = WebApiType::UserLogout().asURLRequest();
    ASSERT_EQ(description.has_value(), c.url.has_value());
    if (description) {
      EXPECT_EQ(description->request.url, *c.url);
    }
  }
  platform::Log::setSink(nullptr);
}

}  // namespace
}  // namespace app
