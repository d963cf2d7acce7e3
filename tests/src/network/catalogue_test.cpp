/*
 * Checks the table of web API calls against literals written out here: names, methods, paths,
 * headers, the place of each payload and the request built from it. Some tests read the static
 * catalogue rows directly, others build routes through the factories and ask them for their task,
 * headers or request. A row's index, its enum value and its position in everyCase() have to agree,
 * so the order of the case list matters to several tests. Routes depend on two pieces of shared
 * state, the base URLs in the configuration, which the fixture replaces and restores, and the
 * stored access token, read again whenever headers are asked for.
 */
#include "src/network/web_api_type.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/log.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::HTTPHeaders;

using PayloadKind = WebApiType::PayloadKind;

// Holds the shared configuration aside during a test, so a test may overwrite a base URL without
// the next one seeing it.
class CatalogueTest : public testing_support::AppTest {
 protected:
  // The copy is taken after the base set-up and before the two assignments. Taken any later, it
  // would hold the example hosts, and TearDown would put those back instead of the earlier values.
  void SetUp() override {
    AppTest::SetUp();
    saved_ = AppConfig::shared();
    AppConfig::shared().apiBaseURL = "https://api.example.org/api/";
    AppConfig::shared().developmentBaseURL = "https://dev.example.org/api/";
  }
  // Undoes the steps of SetUp in reverse. GoogleTest also runs this after a failed ASSERT, so a
  // test that stops halfway still gives the configuration back.
  void TearDown() override {
    AppConfig::shared() = saved_;
    AppTest::TearDown();
  }

  // Every case in catalogue order, each built by its own factory from parameters of its kind.
  std::vector<WebApiType> everyCase() const {
// These macros are picked by name: VELM_API_CASE pastes the payload kind of a row onto
// CATALOGUE_TEST_ARGUMENTS_, which yields the arguments for that row's factory. A row of kind
// number becomes a factory call with 41, a row of kind none a call with empty parentheses. A new
// payload kind needs its own macro here, otherwise the pasted name stays an undeclared identifier
// and the file does not compile.
#define CATALOGUE_TEST_ARGUMENTS_body texts
#define CATALOGUE_TEST_ARGUMENTS_bodyAnyValues anyValues
#define CATALOGUE_TEST_ARGUMENTS_bodyList list
#define CATALOGUE_TEST_ARGUMENTS_bodyAsQuery texts
#define CATALOGUE_TEST_ARGUMENTS_query texts
#define CATALOGUE_TEST_ARGUMENTS_number 41
// The comma becomes part of the factory call once the macro is expanded, so the factory receives
// two arguments, the number and the text.
#define CATALOGUE_TEST_ARGUMENTS_numberAndText 41, "2024-03-01"
#define CATALOGUE_TEST_ARGUMENTS_none
    // The case list is included inside the braces and adds one initialiser per row, in list order.
    // VELM_API_CASE has to be defined before the include and is undefined after it, so that the
    // list can be expanded again elsewhere with another meaning.
    return {
#define VELM_API_CASE(name, payload, ...) WebApiType::name(CATALOGUE_TEST_ARGUMENTS_##payload),
#include "src/network/web_api_cases.h"
#undef VELM_API_CASE
    };
  }

  // The second value has a space and an ampersand, which a query would have to escape. The body
  // row of EachPayloadKindPlacesItsParameters expects both characters back unchanged.
  const TextParameters texts{{"studyId", "12"}, {"answer", "a b&c"}};
  // Mixes a text, a list of numbers and a boolean, which TextParameters with its plain texts could
  // not show.
  const Parameters anyValues{{"firstName", "Ada"}, {"userRoles", {1, 2}}, {"isMinor", false}};
  // Both entries use the same key, so they stay apart only as separate records of the list.
  const std::vector<TextParameters> list{{{"steps", "10"}}, {{"steps", "20"}}};

 private:
  AppConfig saved_;
};

// Walks the built routes and the catalogue rows side by side, which catches a factory that yields
// a neighbour's case as well as a row whose fields do not reach the route.
TEST_F(CatalogueTest, EveryFactoryBuildsItsOwnCaseWithItsRow) {
  SessionStore::setAccessToken("tok");
  const auto cases = everyCase();
  // Both counts are fatal checks because the loop uses one index for two sequences. Adding a call
  // means raising both numbers here and adding a row to the back end's list in the next test.
  ASSERT_EQ(cases.size(), 82u);
  ASSERT_EQ(WebApiType::caseCount, 82u);
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const WebApiType& route = cases[index];
    const auto& row = WebApiType::catalogue[index];
    SCOPED_TRACE(row.name);
    // The cast works only while the enum starts at zero and follows the order of the case list.
    EXPECT_EQ(route.apiCase(), static_cast<WebApiType::Case>(index));
    EXPECT_EQ(route.name(), row.name);
    EXPECT_EQ(route.httpMethod(), row.method);
    // Only the beginning is compared, because number and text payloads are appended to the row's
    // path: "appointment/getAppointmentsAndTasks/studyId=" becomes the same text ending in
    // "studyId=41".
    EXPECT_TRUE(route.path().starts_with(row.path));
    const auto headers = route.headers();
    // A row without headers must give no header object at all, not an empty one.
    ASSERT_EQ(headers.has_value(), row.headers == WebApiType::Headers::jsonWithBearer);
    if (headers) {
      // The whole field set is compared, so an additional header fails here just as a missing one
      // does.
      EXPECT_EQ(headers->fields(),
                (HTTPHeaders{{"Content-Type", "application/json"}, {"Authorization", "Bearer tok"}}.fields()));
    }
  }
}

// The study's back end offers these calls and no other: a call added to the app's list, or one
// whose method or path moved, fails here. What our server offers besides travels in headers or in
// members of its replies, never as a call of its own.
TEST_F(CatalogueTest, TheAppSendsOnlyTheStudyBackEndsCalls) {
  // The members are views of string literals, which last for the whole program, so the rows own no
  // text.
  struct Call {
    std::string_view name;
    std::string_view method;
    std::string_view path;
  };
  // Listed in catalogue order, because rows are compared by position and not looked up by name.
  // Paths are the fixed part only: where a number follows, the text ends in a slash or in
  // "studyId=", as for GetAppointmentList.
  const Call backEnds[] = {
      {"UserAuthentication", "POST", "qir/authenticate"},
      {"UserRegister", "POST", "qir/registerUser"},
      {"VerifyOTP", "POST", "otp/verifyOtp"},
      {"NewPassword", "POST", "password/forget-password"},
      {"FetchAllQuest", "POST", "answers/save"},
      {"SentOTP", "POST", "otp/sendOtp"},
      {"SentConsentForm", "POST", "consent/saveUserConsent"},
      {"SavePartImage", "POST", "images/save-part-image"},
      {"SaveAffectedImage", "POST", "images/save-affected-image"},
      {"SaveSurvey", "POST", "qir/survey/answer-save"},
      {"SaveFlareSurvey", "POST", "flareTask/save-flare-survey-ans"},
      {"SaveAppointment", "POST", "appointment/saveAppointment"},
      {"GetAppointmentList", "GET", "appointment/getAppointmentsAndTasks/studyId="},
      {"SaveAppleHeathInfo", "POST", "appleHealth/saveAppleHeathInfo"},
      {"SaveBulkAppleHeathInfo", "POST", "appleHealth/saveHeathAndSleepDataList"},
      {"GetAppleHeathInfo", "GET", "appleHealth/getPatientAppleHeathInfo/"},
      {"SaveSleepInfo", "POST", "patientSleep/saveSleepInfo"},
      {"GetSleepInfo", "GET", "patientSleep/getPatientSleepInfo/"},
      {"GetVoiceNotesList", "GET", "userVoiceDiary/getUserVoiceDiaries/"},
      {"GetFlareVoiceNotesList", "GET", "flareTask/getUserFlareVoiceDiaries/"},
      {"SaveRecording", "POST", "userVoiceDiary/uploadUserVoice/"},
      {"SaveFlareRecording", "POST", "flareTask/uploadUserFlareVoice"},
      {"SaveTextNote", "POST", "userTextDiary/saveUserTextDiary"},
      {"GetTextNote", "GET", "userTextDiary/getUserTextDiaries/"},
      {"UpdateSettings", "POST", "users/updateAccountSettings"},
      {"GetAccountSettingData", "POST", "users/getAccountSettingData"},
      {"GetScreeningData", "POST", "study/reviewStudy"},
      {"GetStudyImages", "GET", "study/getImage"},
      {"AllBodyImages", "POST", "qir/surveyImage/getAllImages"},
      {"AllFlareBodyImages", "POST", "flareTask/getAllImages"},
      {"SaveSurveyImage", "POST", "qir/surveyImage/save-survey-image"},
      {"SaveFlareSurveyImage", "POST", "flareTask/save-flare-image"},
      {"SaveEstimationArea", "POST", "patientSelfEstimation/savePatientSelfEstimation"},
      {"GetSurveyImages", "POST", "kestrin/surveyImages/getImage"},
      {"GetAffectedAreaImages", "POST", "affectedAreaImage/getAffectedAreaImage"},
      {"WithdrawalAccount", "POST", "users/withdrawalAccount"},
      {"AddNotificationSchedule", "POST", "notifications/addNotificationSchedule"},
      {"GetWeeksAndStatus", "GET", "affectedAreaImage/getImageMonthsAndStatusForQir"},
      {"GetMonthWisePhotos", "GET", "affectedAreaImage/getImagesByMonthForQirStudy"},
      {"CreateNewTicket", "POST", "suggestionTicket/saveSuggestionTicket"},
      {"FetchTicketList", "GET", "suggestionTicket/getAllSuggestionTicket"},
      {"GetAttachment", "GET", "suggestionTicket/getTicketAttachment"},
      {"SaveAffectedImgToPhotoGallery", "POST", "affectedAreaImage/saveAffectedAreaImage"},
      {"SaveUserPhotoDiary", "POST", "userPhotoDiary/saveUserPhotoDiaryForQirStudy"},
      {"GetPhotoDiary", "GET", "userPhotoDiary/getUserPhotoDiaries"},
      {"UserPhotoDiary", "GET", "userPhotoDiary/getPhoto"},
      {"FetchMedList", "GET", "patientMedication/getPatientMedication"},
      {"AddMedicine", "POST", "patientMedication/savePatientMedication"},
      {"FetchAllMedQuest", "POST", "qir/medication/save"},
      {"FetchAllNewMedQuest", "POST", "qir/savePrescriptionAndOtcMedication"},
      {"FetchFlareAllMedQuest", "POST", "flareTask/save-flare-medication"},
      {"UpdateMedication", "POST", "medicationAnswers/updateMedicineEndDateQirStudy"},
      {"GetTakenMedication", "POST", "medicationAnswers/patientTakenMedicine"},
      {"FetchMedHistoryQues", "POST", "medicalHistory/answers/save"},
      {"FetchMedHistoryQuesKestrin", "POST", "qir/medicalHistory/answers/saveAnswers"},
      {"SideEffectsList", "GET", "adverseEventAnswers/getPatientAdverseEvents"},
      {"SaveSideEffect", "POST", "adverseEvents/saveAdverseEvents"},
      {"GetSideEffectPhoto", "GET", "adverseEvents/getPhoto"},
      {"SaveSideEffectQuestionare", "POST", "adverseEventAnswers/save"},
      {"SaveEnvironmenFactors", "POST", "environmentFactor/saveEnvironmentFactors"},
      {"SaveSideEffectFollowupQuestionare", "POST", "AdverseEventFollowUp/save"},
      {"GetDrugLogDetails", "GET", "studyDrugLog/getStudyDrugLogByPatientId"},
      {"SaveStudyDrugLog", "POST", "studyDrugLog/updateStudyDrugLog"},
      {"GetLabDataList", "GET", "patientLabTests/getPatientLabTests"},
      {"GetMedicationTypesByUserId", "GET", "qir/medication/getMedicationTypesByUserId"},
      {"UserLogout", "POST", "logout"},
      {"ResendOTP", "POST", "otp/resend-code"},
      {"SaveUserTask", "POST", "qir/patient/saveUserTasks"},
      {"FetchAllStudy", "GET", "study/fetchStudies"},
      {"GetConsent", "GET", "consent/getConsentForm"},
      {"GetBodyPartList", "GET", "images/get-body-parts/1"},
      {"GetApproval", "GET", "patient/getPatientStudyStatus"},
      {"GetNotification", "GET", "notifications/list"},
      {"GetTaskList", "GET", "qir/patient/task-list"},
      {"GetFlareTaskList", "GET", "flareTask/task-list"},
      {"GetImageQuality", "GET", "kestrin/imageQuality/getImageQuality"},
      {"GetSurveyList", "GET", "qir/patient/task-list"},
      {"GetStudyTeamList", "GET", "admin/getActiveStudyTeam"},
      {"GetNotificationTimezone", "GET", "notifications/timezones"},
      {"GetNotificationScheduled", "GET", "notifications/getNotificationSchedule"},
      {"FetchMedicines", "GET", "medicine/getAllMedicineContent"},
      {"photosInstructions", "GET", "kestrin/instructionsForPhotograph"},
  };
  // Has to be fatal, since the loop below takes its bound from one table and indexes the other
  // with it.
  ASSERT_EQ(WebApiType::catalogue.size(), std::size(backEnds));
  for (std::size_t index = 0; index < std::size(backEnds); ++index) {
    const auto& row = WebApiType::catalogue[index];
    // The message gives the index here because the name itself is in doubt; the two checks after
    // it can use the name. Swapping two rows therefore reports both positions.
    EXPECT_EQ(row.name, backEnds[index].name) << index;
    EXPECT_EQ(toString(row.method), backEnds[index].method) << row.name;
    // Full equality is possible here, unlike for a built route, because a catalogue row holds its
    // path before any parameter is appended.
    EXPECT_EQ(row.path, backEnds[index].path) << row.name;
  }
}

// Two rows sharing a path usually means one was copied and not finished, so every shared path
// other than the task list fails.
TEST_F(CatalogueTest, NamesAndPathsAreUniqueButTheTaskListIsAskedForUnderTwoNames) {
  std::set<std::string_view> names;
  std::map<std::string_view, std::vector<std::string_view>> namesByPath;
  for (const auto& row : WebApiType::catalogue) {
    // The second member of insert's result is false when the name was already in the set, so a
    // duplicate is reported at its later row.
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_FALSE(row.path.empty() || row.path.starts_with("/")) << row.name;
    // Names are appended in catalogue order, which is why the comparison below can expect
    // GetTaskList before GetSurveyList.
    namesByPath[row.path].push_back(row.name);
  }
  for (const auto& [path, sharing] : namesByPath) {
    if (path == "qir/patient/task-list") {
      EXPECT_EQ(sharing, (std::vector<std::string_view>{"GetTaskList", "GetSurveyList"}));
    } else {
      EXPECT_EQ(sharing.size(), 1u) << path;
    }
  }
}

// Gathers the rows without headers instead of testing them singly, so one comparison catches both
// a call that lost its bearer header and one that gained it.
TEST_F(CatalogueTest, OnlyTheSignInCallsAndThePhotoInstructionsGoWithoutTheBearerHeader) {
  std::vector<std::string_view> without;
  for (const auto& row : WebApiType::catalogue) {
    if (row.headers == WebApiType::Headers::noHeaders) without.push_back(row.name);
  }
  // The order of the expected names is that of the catalogue. VerifyOTP, SentOTP and ResendOTP are
  // not among them, so they do carry the header.
  EXPECT_EQ(without, (std::vector<std::string_view>{"UserAuthentication", "UserRegister", "NewPassword",
                                                     "photosInstructions"}));
}

TEST_F(CatalogueTest, OnlyThePhotoInstructionsUseTheDevelopmentBaseURL) {
  // Asks the built routes, not the rows, because the base URL is worked out by the route from the
  // configuration that SetUp filled.
  for (const WebApiType& route : everyCase()) {
    const bool development = route.apiCase() == WebApiType::Case::photosInstructions;
    EXPECT_EQ(route.baseURL(), development ? "https://dev.example.org/api/" : "https://api.example.org/api/")
        << route.name();
  }
}

// path() gives the raw text; escaping belongs to building the URL. The "a b/c" here keeps its
// space and slash, while "a b?c" in EachPayloadKindPlacesItsParameters ends up as "a%20b%3Fc" in
// the request URL.
TEST_F(CatalogueTest, NumbersAndTextsGoIntoThePathUnchanged) {
  EXPECT_EQ(WebApiType::GetAppointmentList(2).path(), "appointment/getAppointmentsAndTasks/studyId=2");
  EXPECT_EQ(WebApiType::GetAppointmentList(-7).path(), "appointment/getAppointmentsAndTasks/studyId=-7");
  EXPECT_EQ(WebApiType::GetFlareVoiceNotesList(15, "2024-02-29").path(), "flareTask/getUserFlareVoiceDiaries/15/2024-02-29");
  EXPECT_EQ(WebApiType::GetSleepInfo(9, "a b/c").path(), "patientSleep/getPatientSleepInfo/9/a b/c");
  // The smallest 64-bit number is the edge case for conversion, since its positive counterpart
  // does not fit in 64 bits and code that negated it first would overflow.
  EXPECT_EQ(WebApiType::GetTextNote(INT64_MIN).path(), "userTextDiary/getUserTextDiaries/-9223372036854775808");
}

// The server cannot tell these two calls apart. Their names and cases are the only difference, so
// code that has to distinguish them must look at the route and not at the URL.
TEST_F(CatalogueTest, TaskListAndSurveyListDifferOnlyInName) {
  const auto tasks = WebApiType::GetTaskList();
  const auto surveys = WebApiType::GetSurveyList();
  EXPECT_EQ(tasks.path(), surveys.path());
  EXPECT_EQ(tasks.httpMethod(), surveys.httpMethod());
  EXPECT_EQ(tasks.task(), surveys.task());
  // Dereferencing both results relies on the two rows being of the kind that sends headers.
  EXPECT_EQ(tasks.headers()->fields(), surveys.headers()->fields());
  EXPECT_NE(tasks.name(), surveys.name());
}

// One route is kept through the whole test while the store changes around it. This would fail if
// the token were captured when the factory runs, and a route built before sign-in would go on
// sending the old value.
TEST_F(CatalogueTest, AuthorizationFollowsTheStoredTokenAtEachCall) {
  const auto route = WebApiType::UserLogout();
  EXPECT_EQ(route.headers()->value("Authorization"), "");  // nothing stored: not even the word
  // An empty stored token is not the same as none: it still produces the word and the space after
  // it, whereas without a token the value is empty.
  SessionStore::setAccessToken("");
  EXPECT_EQ(route.headers()->value("Authorization"), "Bearer ");
  SessionStore::setAccessToken("first");
  EXPECT_EQ(route.headers()->value("Authorization"), "Bearer first");
  SessionStore::setAccessToken("second");
  EXPECT_EQ(route.headers()->value("Authorization"), "Bearer second");
  // Clearing the session must remove the token, not blank it, or the header would read "Bearer "
  // as it did above.
  LogoutViewModel().clearUserSession();
  EXPECT_EQ(route.headers()->value("Authorization"), "");
  EXPECT_EQ(route.headers()->value("Content-Type"), "application/json");
}

// What the phone tells our server goes beside the documented headers, never into the body, and
// stays with the call however it is named again.
TEST_F(CatalogueTest, AToldHeaderGoesBesideTheBodyAndNeverIntoIt) {
  SessionStore::setAccessToken("tok");
  const auto plain = WebApiType::SaveEstimationArea({{"rangeMaxVal", "4"}});
  // Both calls return a new route, so they can be chained and leave the original as it was. The
  // key is the letter a repeated 32 times.
  const auto told = plain.telling("X-Task-Id", "103").withIdempotencyKey(std::string(32, 'a'));
  EXPECT_EQ(told.task(), plain.task());
  EXPECT_EQ(told.headers()->value("X-Task-Id"), "103");
  EXPECT_EQ(told.headers()->value("Authorization"), "Bearer tok");
  // An absent value means the header does not exist on the original route. That differs from the
  // empty text an Authorization header has when no token is stored.
  EXPECT_EQ(plain.headers()->value("X-Task-Id"), std::nullopt);
  EXPECT_EQ(told.asURLRequest()->bodyParameters, plain.asURLRequest()->bodyParameters);
}

// At least one row per payload kind: where its parameters go in the task and in the request.
TEST_F(CatalogueTest, EachPayloadKindPlacesItsParameters) {
  // An empty object, which is what bodyParameters must equal for every row that sends no body,
  // including those whose parameters go into the query or the path.
  const Parameters none = Parameters::object();
  // Each row states the expectation twice: the task says how the route describes its payload, and
  // the URL, method and body say what asURLRequest() makes of it.
  struct Case {
    std::string label;
    WebApiType route;
    HTTPTask task;
    std::string url;
    std::string method;
    Parameters body;
  };
  // requestWith takes the body first and the query second, so the slot that is filled decides the
  // placement, even on a POST. For the month query the keys come out sorted and "2024-01 & 02" is
  // written as "2024-01%20%26%2002". An empty query adds no question mark, and the list payload
  // appears in the task while bodyParameters stays empty.
  const std::vector<Case> cases = {
      {"body", WebApiType::SaveSurvey(texts), {HTTPTask::requestWith{Parameters(texts), std::nullopt}},
       "https://api.example.org/api/qir/survey/answer-save", "POST", Parameters(texts)},
      {"query on a POST", WebApiType::SentOTP({{"type", "email"}}),
       {HTTPTask::requestWith{std::nullopt, Parameters{{"type", "email"}}}},
       "https://api.example.org/api/otp/sendOtp?type=email", "POST", none},
      {"query encoded, keys sorted", WebApiType::GetMonthWisePhotos({{"studyId", "3"}, {"month", "2024-01 & 02"}}),
       {HTTPTask::requestWith{std::nullopt, Parameters{{"month", "2024-01 & 02"}, {"studyId", "3"}}}},
       "https://api.example.org/api/affectedAreaImage/getImagesByMonthForQirStudy?month=2024-01%20%26%2002&studyId=3",
       "GET", none},
      {"body sent as query", WebApiType::GetMedicationTypesByUserId({{"userId", "77"}}),
       {HTTPTask::requestWith{std::nullopt, Parameters{{"userId", "77"}}}},
       "https://api.example.org/api/qir/medication/getMedicationTypesByUserId?userId=77", "GET", none},
      {"any values", WebApiType::UserRegister(anyValues), {HTTPTask::requestNew{anyValues}},
       "https://api.example.org/api/qir/registerUser", "POST", anyValues},
      {"list is sent nowhere", WebApiType::SaveBulkAppleHeathInfo(list), {HTTPTask::requestArrayNew{list}},
       "https://api.example.org/api/appleHealth/saveHeathAndSleepDataList", "POST", none},
      {"number in the path", WebApiType::GetAppointmentList(41), {HTTPTask::request{}},
       "https://api.example.org/api/appointment/getAppointmentsAndTasks/studyId=41", "GET", none},
      {"number and text in the path", WebApiType::GetAppleHeathInfo(41, "2024-03-01"), {HTTPTask::request{}},
       "https://api.example.org/api/appleHealth/getPatientAppleHeathInfo/41/2024-03-01", "GET", none},
      {"text in the path escaped", WebApiType::GetFlareVoiceNotesList(15, "a b?c"), {HTTPTask::request{}},
       "https://api.example.org/api/flareTask/getUserFlareVoiceDiaries/15/a%20b%3Fc", "GET", none},
      {"nothing", WebApiType::UserLogout(), {HTTPTask::request{}}, "https://api.example.org/api/logout", "POST", none},
      {"empty query", WebApiType::GetPhotoDiary({}), {HTTPTask::requestWith{std::nullopt, Parameters(TextParameters{})}},
       "https://api.example.org/api/userPhotoDiary/getUserPhotoDiaries", "GET", none},
      {"trailing slash kept", WebApiType::SaveRecording({}), {HTTPTask::requestWith{Parameters(TextParameters{}), std::nullopt}},
       "https://api.example.org/api/userVoiceDiary/uploadUserVoice/", "POST", none},
      {"development base", WebApiType::photosInstructions(), {HTTPTask::request{}},
       "https://dev.example.org/api/kestrin/instructionsForPhotograph", "GET", none},
  };
  // Collects the payload kinds the rows really use, read from the catalogue and not from the
  // labels.
  std::set<PayloadKind> kinds;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    kinds.insert(WebApiType::catalogue[static_cast<std::size_t>(c.route.apiCase())].payload);
    EXPECT_EQ(c.route.task(), c.task);
    const auto description = c.route.asURLRequest();
    // Fatal, because the checks after it dereference the description.
    ASSERT_TRUE(description);
    EXPECT_EQ(description->request.url, c.url);
    EXPECT_EQ(description->request.method, c.method);
    EXPECT_EQ(description->bodyParameters, c.body);
    EXPECT_TRUE(description->request.headers.empty());  // each request function adds them
    // The parameters wait in bodyParameters at this stage; nothing has been written into the
    // request's own body yet.
    EXPECT_FALSE(description->request.body);
  }
  // Fails when the last row of a kind is removed or when a call changes to another kind, so the
  // table above cannot lose coverage unnoticed.
  EXPECT_EQ(kinds, (std::set<PayloadKind>{PayloadKind::body, PayloadKind::bodyAnyValues, PayloadKind::bodyList, PayloadKind::bodyAsQuery, PayloadKind::query,
                                   PayloadKind::number, PayloadKind::numberAndText, PayloadKind::none}));
}

TEST_F(CatalogueTest, BaseURLMustBeAnAbsoluteHTTPURL) {
  struct Case {
    std::string base;
    std::optional<std::string> url;
  };
  // A missing final slash is added, and the scheme is matched without regard to case but kept as
  // written. Refused are an empty text, a missing scheme, schemes other than HTTP and HTTPS, an
  // empty host, and a space or brace in the address.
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
  // Drops whatever is logged while the refused addresses are tried. The sink is shared by the
  // process, so it is taken out again after the loop.
  platform::Log::setSink([](platform::Log::Level, std::string_view) {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    AppConfig::shared().apiBaseURL = c.base;
    const auto description = WebApiType::UserLogout().asURLRequest();
    // Compares presence first. Past this line both values exist or both are missing, so testing
    // the description alone is enough before dereferencing the expected URL.
    ASSERT_EQ(description.has_value(), c.url.has_value());
    if (description) {
      EXPECT_EQ(description->request.url, *c.url);
    }
  }
  platform::Log::setSink(nullptr);
}

}  // namespace
}  // namespace app
