#include "src/network/web_api_type.h"

#include <array>

#include "platform/foundation/log.h"
#include "platform/net/url_query.h"
#include "src/app/app_config.h"
#include "src/app/session_store.h"
#include "src/network/base_url.h"

namespace app {
namespace {

// How a case carries its parameters, which decides its task and how its path is built.
enum class PayloadKind {
  body,           // text dictionary, JSON body
  bodyAnyValues,  // dictionary of any JSON values, JSON body
  bodyList,       // list of text dictionaries, sent nowhere
  bodyAsQuery,    // text dictionary, URL query
  query,          // text dictionary, URL query
  number,         // path prefix followed by the number
  numberAndText,  // path prefix, the number, "/", the text
  none,
};

enum class Headers { noHeaders, jsonWithBearer };

using enum PayloadKind;
using enum HTTPMethod;
using enum Headers;

// Payload alternatives that more than one type could build.
constexpr auto texts = std::in_place_type<TextParameters>;
constexpr auto anyValues = std::in_place_type<Parameters>;

struct CatalogueEntry {
  std::string_view name;
  PayloadKind payload;
  HTTPMethod method;
  std::string_view path;  // the prefix for number cases
  Headers headers;
};

// The catalogue, indexed by WebApiType::Case.
constexpr std::array<CatalogueEntry, WebApiType::caseCount> catalogue = {{
    {"UserAuthentication", body, post, "qir/authenticate", noHeaders},
    {"UserRegister", bodyAnyValues, post, "qir/registerUser", noHeaders},
    {"VerifyOTP", body, post, "otp/verifyOtp", jsonWithBearer},
    {"NewPassword", body, post, "password/forget-password", noHeaders},
    {"FetchAllQuest", body, post, "answers/save", jsonWithBearer},
    {"SentOTP", query, post, "otp/sendOtp", jsonWithBearer},
    {"SentConsentForm", body, post, "consent/saveUserConsent", jsonWithBearer},
    {"SavePartImage", body, post, "images/save-part-image", jsonWithBearer},
    {"SaveAffectedImage", body, post, "images/save-affected-image", jsonWithBearer},
    {"SaveSurvey", body, post, "qir/survey/answer-save", jsonWithBearer},
    {"SaveFlareSurvey", body, post, "flareTask/save-flare-survey-ans", jsonWithBearer},
    {"SaveAppointment", body, post, "appointment/saveAppointment", jsonWithBearer},
    {"GetAppointmentList", number, get, "appointment/getAppointmentsAndTasks/studyId=", jsonWithBearer},
    {"SaveAppleHeathInfo", body, post, "appleHealth/saveAppleHeathInfo", jsonWithBearer},
    {"SaveBulkAppleHeathInfo", bodyList, post, "appleHealth/saveHeathAndSleepDataList", jsonWithBearer},
    {"GetAppleHeathInfo", numberAndText, get, "appleHealth/getPatientAppleHeathInfo/", jsonWithBearer},
    {"SaveSleepInfo", body, post, "patientSleep/saveSleepInfo", jsonWithBearer},
    {"GetSleepInfo", numberAndText, get, "patientSleep/getPatientSleepInfo/", jsonWithBearer},
    {"GetVoiceNotesList", number, get, "userVoiceDiary/getUserVoiceDiaries/", jsonWithBearer},
    {"GetFlareVoiceNotesList", numberAndText, get, "flareTask/getUserFlareVoiceDiaries/", jsonWithBearer},
    {"SaveRecording", body, post, "userVoiceDiary/uploadUserVoice/", jsonWithBearer},
    {"SaveFlareRecording", body, post, "flareTask/uploadUserFlareVoice", jsonWithBearer},
    {"SaveTextNote", body, post, "userTextDiary/saveUserTextDiary", jsonWithBearer},
    {"GetTextNote", number, get, "userTextDiary/getUserTextDiaries/", jsonWithBearer},
    {"UpdateSettings", query, post, "users/updateAccountSettings", jsonWithBearer},
    {"GetAccountSettingData", query, post, "users/getAccountSettingData", jsonWithBearer},
    {"GetScreeningData", body, post, "study/reviewStudy", jsonWithBearer},
    {"GetStudyImages", query, get, "study/getImage", jsonWithBearer},
    {"AllBodyImages", query, post, "qir/surveyImage/getAllImages", jsonWithBearer},
    {"AllFlareBodyImages", query, post, "flareTask/getAllImages", jsonWithBearer},
    {"SaveSurveyImage", body, post, "qir/surveyImage/save-survey-image", jsonWithBearer},
    {"SaveFlareSurveyImage", body, post, "flareTask/save-flare-image", jsonWithBearer},
    {"SaveEstimationArea", body, post, "patientSelfEstimation/savePatientSelfEstimation", jsonWithBearer},
    {"GetSurveyImages", query, post, "kestrin/surveyImages/getImage", jsonWithBearer},
    {"GetAffectedAreaImages", query, post, "affectedAreaImage/getAffectedAreaImage", jsonWithBearer},
    {"WithdrawalAccount", body, post, "users/withdrawalAccount", jsonWithBearer},
    {"AddNotificationSchedule", body, post, "notifications/addNotificationSchedule", jsonWithBearer},
    {"GetWeeksAndStatus", query, get, "affectedAreaImage/getImageMonthsAndStatusForQir", jsonWithBearer},
    {"GetMonthWisePhotos", query, get, "affectedAreaImage/getImagesByMonthForQirStudy", jsonWithBearer},
    {"CreateNewTicket", body, post, "suggestionTicket/saveSuggestionTicket", jsonWithBearer},
    {"FetchTicketList", query, get, "suggestionTicket/getAllSuggestionTicket", jsonWithBearer},
    {"GetAttachment", query, get, "suggestionTicket/getTicketAttachment", jsonWithBearer},
    {"SaveAffectedImgToPhotoGallery", body, post, "affectedAreaImage/saveAffectedAreaImage", jsonWithBearer},
    {"SaveUserPhotoDiary", body, post, "userPhotoDiary/saveUserPhotoDiaryForQirStudy", jsonWithBearer},
    {"GetPhotoDiary", query, get, "userPhotoDiary/getUserPhotoDiaries", jsonWithBearer},
    {"UserPhotoDiary", query, get, "userPhotoDiary/getPhoto", jsonWithBearer},
    {"FetchMedList", query, get, "patientMedication/getPatientMedication", jsonWithBearer},
    {"AddMedicine", body, post, "patientMedication/savePatientMedication", jsonWithBearer},
    {"FetchAllMedQuest", body, post, "qir/medication/save", jsonWithBearer},
    {"FetchAllNewMedQuest", body, post, "qir/savePrescriptionAndOtcMedication", jsonWithBearer},
    {"FetchFlareAllMedQuest", body, post, "flareTask/save-flare-medication", jsonWithBearer},
    {"UpdateMedication", query, post, "medicationAnswers/updateMedicineEndDateQirStudy", jsonWithBearer},
    {"GetTakenMedication", query, post, "medicationAnswers/patientTakenMedicine", jsonWithBearer},
    {"FetchMedHistoryQues", body, post, "medicalHistory/answers/save", jsonWithBearer},
    {"FetchMedHistoryQuesKestrin", body, post, "qir/medicalHistory/answers/saveAnswers", jsonWithBearer},
    {"SideEffectsList", query, get, "adverseEventAnswers/getPatientAdverseEvents", jsonWithBearer},
    {"SaveSideEffect", body, post, "adverseEvents/saveAdverseEvents", jsonWithBearer},
    {"GetSideEffectPhoto", query, get, "adverseEvents/getPhoto", jsonWithBearer},
    {"SaveSideEffectQuestionare", body, post, "adverseEventAnswers/save", jsonWithBearer},
    {"SaveEnvironmenFactors", body, post, "environmentFactor/saveEnvironmentFactors", jsonWithBearer},
    {"SaveSideEffectFollowupQuestionare", body, post, "AdverseEventFollowUp/save", jsonWithBearer},
    {"GetDrugLogDetails", query, get, "studyDrugLog/getStudyDrugLogByPatientId", jsonWithBearer},
    {"SaveStudyDrugLog", body, post, "studyDrugLog/updateStudyDrugLog", jsonWithBearer},
    {"GetLabDataList", query, get, "patientLabTests/getPatientLabTests", jsonWithBearer},
    {"GetMedicationTypesByUserId", bodyAsQuery, get, "qir/medication/getMedicationTypesByUserId", jsonWithBearer},
    {"UserLogout", none, post, "logout", jsonWithBearer},
    {"ResendOTP", none, post, "otp/resend-code", jsonWithBearer},
    {"SaveUserTask", none, post, "qir/patient/saveUserTasks", jsonWithBearer},
    {"FetchAllStudy", none, get, "study/fetchStudies", jsonWithBearer},
    {"GetConsent", none, get, "consent/getConsentForm", jsonWithBearer},
    {"GetBodyPartList", none, get, "images/get-body-parts/1", jsonWithBearer},
    {"GetApproval", none, get, "patient/getPatientStudyStatus", jsonWithBearer},
    {"GetNotification", none, get, "notifications/list", jsonWithBearer},
    {"GetTaskList", none, get, "qir/patient/task-list", jsonWithBearer},
    {"GetFlareTaskList", none, get, "flareTask/task-list", jsonWithBearer},
    {"GetImageQuality", none, get, "kestrin/imageQuality/getImageQuality", jsonWithBearer},
    {"GetSurveyList", none, get, "qir/patient/task-list", jsonWithBearer},
    {"GetStudyTeamList", none, get, "admin/getActiveStudyTeam", jsonWithBearer},
    {"GetNotificationTimezone", none, get, "notifications/timezones", jsonWithBearer},
    {"GetNotificationScheduled", none, get, "notifications/getNotificationSchedule", jsonWithBearer},
    {"FetchMedicines", none, get, "medicine/getAllMedicineContent", jsonWithBearer},
    {"photosInstructions", none, get, "kestrin/instructionsForPhotograph", noHeaders},
}};

const CatalogueEntry& entry(WebApiType::Case apiCase) { return catalogue[static_cast<std::size_t>(apiCase)]; }

// The query of a text dictionary; nothing for other values, which no query of ours can carry.
std::optional<platform::QueryParameters> queryParameters(const Parameters& parameters) {
  if (!parameters.is_object()) return std::nullopt;
  platform::QueryParameters query;
  for (const auto& [key, value] : parameters.items()) {
    if (!value.is_string()) return std::nullopt;
    query.emplace_back(key, value.get<std::string>());
  }
  return query;
}

// Body parameters are a dictionary; anything else leaves the body empty.
void copyObject(const Parameters& from, Parameters& to) {
  if (from.is_object()) to = from;
}

}  // namespace

// One factory per case, in catalogue order.
WebApiType WebApiType::UserAuthentication(TextParameters bodyParams) {
  return WebApiType(Case::UserAuthentication, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::UserRegister(Parameters bodyParams) {
  return WebApiType(Case::UserRegister, Payload(anyValues, std::move(bodyParams)));
}
WebApiType WebApiType::VerifyOTP(TextParameters bodyParams) {
  return WebApiType(Case::VerifyOTP, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::NewPassword(TextParameters bodyParams) {
  return WebApiType(Case::NewPassword, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::FetchAllQuest(TextParameters bodyParams) {
  return WebApiType(Case::FetchAllQuest, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SentOTP(TextParameters urlParams) {
  return WebApiType(Case::SentOTP, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::SentConsentForm(TextParameters bodyParams) {
  return WebApiType(Case::SentConsentForm, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SavePartImage(TextParameters bodyParams) {
  return WebApiType(Case::SavePartImage, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SaveAffectedImage(TextParameters bodyParams) {
  return WebApiType(Case::SaveAffectedImage, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SaveSurvey(TextParameters bodyParams) {
  return WebApiType(Case::SaveSurvey, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SaveFlareSurvey(TextParameters bodyParams) {
  return WebApiType(Case::SaveFlareSurvey, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SaveAppointment(TextParameters bodyParams) {
  return WebApiType(Case::SaveAppointment, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::GetAppointmentList(std::int64_t n) {
  return WebApiType(Case::GetAppointmentList, Payload(n));
}
WebApiType WebApiType::SaveAppleHeathInfo(TextParameters bodyParams) {
  return WebApiType(Case::SaveAppleHeathInfo, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SaveBulkAppleHeathInfo(std::vector<TextParameters> bodyParams) {
  return WebApiType(Case::SaveBulkAppleHeathInfo, Payload(std::move(bodyParams)));
}
WebApiType WebApiType::GetAppleHeathInfo(std::int64_t n, std::string studyID) {
  return WebApiType(Case::GetAppleHeathInfo, Payload(NumberAndText{n, std::move(studyID)}));
}
WebApiType WebApiType::SaveSleepInfo(TextParameters bodyParams) {
  return WebApiType(Case::SaveSleepInfo, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::GetSleepInfo(std::int64_t n, std::string studyId) {
  return WebApiType(Case::GetSleepInfo, Payload(NumberAndText{n, std::move(studyId)}));
}
WebApiType WebApiType::GetVoiceNotesList(std::int64_t n) {
  return WebApiType(Case::GetVoiceNotesList, Payload(n));
}
WebApiType WebApiType::GetFlareVoiceNotesList(std::int64_t n, std::string t) {
  return WebApiType(Case::GetFlareVoiceNotesList, Payload(NumberAndText{n, std::move(t)}));
}
WebApiType WebApiType::SaveRecording(TextParameters bodyParams) {
  return WebApiType(Case::SaveRecording, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SaveFlareRecording(TextParameters bodyParams) {
  return WebApiType(Case::SaveFlareRecording, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SaveTextNote(TextParameters bodyParams) {
  return WebApiType(Case::SaveTextNote, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::GetTextNote(std::int64_t n) {
  return WebApiType(Case::GetTextNote, Payload(n));
}
WebApiType WebApiType::UpdateSettings(TextParameters urlParams) {
  return WebApiType(Case::UpdateSettings, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::GetAccountSettingData(TextParameters urlParams) {
  return WebApiType(Case::GetAccountSettingData, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::GetScreeningData(TextParameters bodyParams) {
  return WebApiType(Case::GetScreeningData, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::GetStudyImages(TextParameters urlParams) {
  return WebApiType(Case::GetStudyImages, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::AllBodyImages(TextParameters urlParams) {
  return WebApiType(Case::AllBodyImages, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::AllFlareBodyImages(TextParameters urlParams) {
  return WebApiType(Case::AllFlareBodyImages, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::SaveSurveyImage(TextParameters bodyParams) {
  return WebApiType(Case::SaveSurveyImage, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SaveFlareSurveyImage(TextParameters bodyParams) {
  return WebApiType(Case::SaveFlareSurveyImage, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SaveEstimationArea(TextParameters bodyParams) {
  return WebApiType(Case::SaveEstimationArea, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::GetSurveyImages(TextParameters urlParams) {
  return WebApiType(Case::GetSurveyImages, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::GetAffectedAreaImages(TextParameters urlParams) {
  return WebApiType(Case::GetAffectedAreaImages, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::WithdrawalAccount(TextParameters bodyParams) {
  return WebApiType(Case::WithdrawalAccount, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::AddNotificationSchedule(TextParameters bodyParams) {
  return WebApiType(Case::AddNotificationSchedule, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::GetWeeksAndStatus(TextParameters urlParams) {
  return WebApiType(Case::GetWeeksAndStatus, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::GetMonthWisePhotos(TextParameters urlParams) {
  return WebApiType(Case::GetMonthWisePhotos, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::CreateNewTicket(TextParameters bodyParams) {
  return WebApiType(Case::CreateNewTicket, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::FetchTicketList(TextParameters urlParams) {
  return WebApiType(Case::FetchTicketList, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::GetAttachment(TextParameters urlParams) {
  return WebApiType(Case::GetAttachment, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::SaveAffectedImgToPhotoGallery(TextParameters bodyParams) {
  return WebApiType(Case::SaveAffectedImgToPhotoGallery, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SaveUserPhotoDiary(TextParameters bodyParams) {
  return WebApiType(Case::SaveUserPhotoDiary, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::GetPhotoDiary(TextParameters urlParams) {
  return WebApiType(Case::GetPhotoDiary, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::UserPhotoDiary(TextParameters urlParams) {
  return WebApiType(Case::UserPhotoDiary, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::FetchMedList(TextParameters urlParams) {
  return WebApiType(Case::FetchMedList, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::AddMedicine(TextParameters bodyParams) {
  return WebApiType(Case::AddMedicine, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::FetchAllMedQuest(TextParameters bodyParams) {
  return WebApiType(Case::FetchAllMedQuest, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::FetchAllNewMedQuest(TextParameters bodyParams) {
  return WebApiType(Case::FetchAllNewMedQuest, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::FetchFlareAllMedQuest(TextParameters bodyParams) {
  return WebApiType(Case::FetchFlareAllMedQuest, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::UpdateMedication(TextParameters urlParams) {
  return WebApiType(Case::UpdateMedication, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::GetTakenMedication(TextParameters urlParams) {
  return WebApiType(Case::GetTakenMedication, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::FetchMedHistoryQues(TextParameters bodyParams) {
  return WebApiType(Case::FetchMedHistoryQues, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::FetchMedHistoryQuesKestrin(TextParameters bodyParams) {
  return WebApiType(Case::FetchMedHistoryQuesKestrin, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SideEffectsList(TextParameters urlParams) {
  return WebApiType(Case::SideEffectsList, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::SaveSideEffect(TextParameters bodyParams) {
  return WebApiType(Case::SaveSideEffect, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::GetSideEffectPhoto(TextParameters urlParams) {
  return WebApiType(Case::GetSideEffectPhoto, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::SaveSideEffectQuestionare(TextParameters bodyParams) {
  return WebApiType(Case::SaveSideEffectQuestionare, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SaveEnvironmenFactors(TextParameters bodyParams) {
  return WebApiType(Case::SaveEnvironmenFactors, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::SaveSideEffectFollowupQuestionare(TextParameters bodyParams) {
  return WebApiType(Case::SaveSideEffectFollowupQuestionare, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::GetDrugLogDetails(TextParameters urlParams) {
  return WebApiType(Case::GetDrugLogDetails, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::SaveStudyDrugLog(TextParameters bodyParams) {
  return WebApiType(Case::SaveStudyDrugLog, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::GetLabDataList(TextParameters urlParams) {
  return WebApiType(Case::GetLabDataList, Payload(texts, std::move(urlParams)));
}
WebApiType WebApiType::GetMedicationTypesByUserId(TextParameters bodyParams) {
  return WebApiType(Case::GetMedicationTypesByUserId, Payload(texts, std::move(bodyParams)));
}
WebApiType WebApiType::UserLogout() {
  return WebApiType(Case::UserLogout, Payload());
}
WebApiType WebApiType::ResendOTP() {
  return WebApiType(Case::ResendOTP, Payload());
}
WebApiType WebApiType::SaveUserTask() {
  return WebApiType(Case::SaveUserTask, Payload());
}
WebApiType WebApiType::FetchAllStudy() {
  return WebApiType(Case::FetchAllStudy, Payload());
}
WebApiType WebApiType::GetConsent() {
  return WebApiType(Case::GetConsent, Payload());
}
WebApiType WebApiType::GetBodyPartList() {
  return WebApiType(Case::GetBodyPartList, Payload());
}
WebApiType WebApiType::GetApproval() {
  return WebApiType(Case::GetApproval, Payload());
}
WebApiType WebApiType::GetNotification() {
  return WebApiType(Case::GetNotification, Payload());
}
WebApiType WebApiType::GetTaskList() {
  return WebApiType(Case::GetTaskList, Payload());
}
WebApiType WebApiType::GetFlareTaskList() {
  return WebApiType(Case::GetFlareTaskList, Payload());
}
WebApiType WebApiType::GetImageQuality() {
  return WebApiType(Case::GetImageQuality, Payload());
}
WebApiType WebApiType::GetSurveyList() {
  return WebApiType(Case::GetSurveyList, Payload());
}
WebApiType WebApiType::GetStudyTeamList() {
  return WebApiType(Case::GetStudyTeamList, Payload());
}
WebApiType WebApiType::GetNotificationTimezone() {
  return WebApiType(Case::GetNotificationTimezone, Payload());
}
WebApiType WebApiType::GetNotificationScheduled() {
  return WebApiType(Case::GetNotificationScheduled, Payload());
}
WebApiType WebApiType::FetchMedicines() {
  return WebApiType(Case::FetchMedicines, Payload());
}
WebApiType WebApiType::photosInstructions() {
  return WebApiType(Case::photosInstructions, Payload());
}

std::string_view WebApiType::name() const { return entry(case_).name; }

std::string WebApiType::baseURL() const {
  const auto& config = AppConfig::shared();
  return case_ == Case::photosInstructions ? config.developmentBaseURL : config.apiBaseURL;
}

std::string WebApiType::path() const {
  std::string path(entry(case_).path);
  if (const auto* n = std::get_if<std::int64_t>(&payload_)) return path + std::to_string(*n);
  if (const auto* nt = std::get_if<NumberAndText>(&payload_)) return path + std::to_string(nt->n) + "/" + nt->t;
  return path;
}

HTTPMethod WebApiType::httpMethod() const { return entry(case_).method; }

HTTPTask WebApiType::task() const {
  switch (entry(case_).payload) {
    case PayloadKind::body:
      return {HTTPTask::requestWith{Parameters(std::get<TextParameters>(payload_)), std::nullopt}};
    case PayloadKind::bodyAsQuery:
    case PayloadKind::query:
      return {HTTPTask::requestWith{std::nullopt, Parameters(std::get<TextParameters>(payload_))}};
    case PayloadKind::bodyAnyValues:
      return {HTTPTask::requestNew{std::get<Parameters>(payload_)}};
    case PayloadKind::bodyList:
      return {HTTPTask::requestArrayNew{std::get<std::vector<TextParameters>>(payload_)}};
    case PayloadKind::number:
    case PayloadKind::numberAndText:
    case PayloadKind::none:
      break;
  }
  return {HTTPTask::request{}};
}

std::optional<platform::HTTPHeaders> WebApiType::headers() const {
  if (entry(case_).headers == noHeaders) return std::nullopt;
  // No stored token sends an empty value; a token stored as empty text sends the bare word.
  const auto token = SessionStore::storedAccessToken();
  return platform::HTTPHeaders{{"Content-Type", "application/json"},
                               {"Authorization", token ? "Bearer " + *token : std::string()}};
}

std::optional<RequestDescription> WebApiType::asURLRequest() const {
  const auto url = urlByAppendingPathComponent(baseURL(), path());
  if (!url) {
    platform::Log::error("baseURL could not be configured.");
    return std::nullopt;
  }
  RequestDescription description{platform::URLRequest(*url, std::string(toString(httpMethod()))),
                                  Parameters::object()};
  const HTTPTask built = task();
  if (const auto* with = std::get_if<HTTPTask::requestWith>(&built.kind)) {
    if (with->bodyParameters) {
      copyObject(*with->bodyParameters, description.bodyParameters);
    } else if (with->urlParameters) {
      if (auto query = queryParameters(*with->urlParameters)) {
        description.request.url = platform::urlByAppendingQuery(description.request.url, *query);
      } else {
        platform::Log::warning("URL parameters could not be encoded; the request goes without its query.");
      }
    }
  } else if (const auto* fresh = std::get_if<HTTPTask::requestNew>(&built.kind); fresh && fresh->bodyParameters) {
    copyObject(*fresh->bodyParameters, description.bodyParameters);
  }
  return description;
}

}  // namespace app
