#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/net/url_request.h"
#include "src/network/end_point_type.h"
#include "src/network/http_task.h"

namespace app {

// What `WebApiType::asURLRequest` builds: the URL with its query and the method, and beside it
// the JSON body parameters (an empty object when the case has none).
struct RequestDescription {
  platform::URLRequest request;
  Parameters bodyParameters;
};

// Every call of the study back end over the shared request road. A case names the call and
// carries its parameters; one table gives each case its path, method, task and headers.
class WebApiType final : public EndPointType {
 public:
  // In catalogue order; cases 0 to 64 carry a payload, 65 to 81 none.
  enum class Case {
    UserAuthentication, UserRegister, VerifyOTP, NewPassword, FetchAllQuest, SentOTP,
    SentConsentForm, SavePartImage, SaveAffectedImage, SaveSurvey, SaveFlareSurvey,
    SaveAppointment, GetAppointmentList, SaveAppleHeathInfo, SaveBulkAppleHeathInfo,
    GetAppleHeathInfo, SaveSleepInfo, GetSleepInfo, GetVoiceNotesList, GetFlareVoiceNotesList,
    SaveRecording, SaveFlareRecording, SaveTextNote, GetTextNote, UpdateSettings,
    GetAccountSettingData, GetScreeningData, GetStudyImages, AllBodyImages, AllFlareBodyImages,
    SaveSurveyImage, SaveFlareSurveyImage, SaveEstimationArea, GetSurveyImages,
    GetAffectedAreaImages, WithdrawalAccount, AddNotificationSchedule, GetWeeksAndStatus,
    GetMonthWisePhotos, CreateNewTicket, FetchTicketList, GetAttachment,
    SaveAffectedImgToPhotoGallery, SaveUserPhotoDiary, GetPhotoDiary, UserPhotoDiary, FetchMedList,
    AddMedicine, FetchAllMedQuest, FetchAllNewMedQuest, FetchFlareAllMedQuest, UpdateMedication,
    GetTakenMedication, FetchMedHistoryQues, FetchMedHistoryQuesKestrin, SideEffectsList,
    SaveSideEffect, GetSideEffectPhoto, SaveSideEffectQuestionare, SaveEnvironmenFactors,
    SaveSideEffectFollowupQuestionare, GetDrugLogDetails, SaveStudyDrugLog, GetLabDataList,
    GetMedicationTypesByUserId, UserLogout, ResendOTP, SaveUserTask, FetchAllStudy, GetConsent,
    GetBodyPartList, GetApproval, GetNotification, GetTaskList, GetFlareTaskList, GetImageQuality,
    GetSurveyList, GetStudyTeamList, GetNotificationTimezone, GetNotificationScheduled,
    FetchMedicines, photosInstructions,
  };
  static constexpr std::size_t caseCount = 82;

  // Cases with a payload. Text dictionaries are the body, or the query for `urlParams` and for
  // GetMedicationTypesByUserId; `n` and `t` go into the path.
  static WebApiType UserAuthentication(TextParameters bodyParams);
  static WebApiType UserRegister(Parameters bodyParams);
  static WebApiType VerifyOTP(TextParameters bodyParams);
  static WebApiType NewPassword(TextParameters bodyParams);
  static WebApiType FetchAllQuest(TextParameters bodyParams);
  static WebApiType SentOTP(TextParameters urlParams);
  static WebApiType SentConsentForm(TextParameters bodyParams);
  static WebApiType SavePartImage(TextParameters bodyParams);
  static WebApiType SaveAffectedImage(TextParameters bodyParams);
  static WebApiType SaveSurvey(TextParameters bodyParams);
  static WebApiType SaveFlareSurvey(TextParameters bodyParams);
  static WebApiType SaveAppointment(TextParameters bodyParams);
  static WebApiType GetAppointmentList(std::int64_t n);
  static WebApiType SaveAppleHeathInfo(TextParameters bodyParams);
  static WebApiType SaveBulkAppleHeathInfo(std::vector<TextParameters> bodyParams);
  static WebApiType GetAppleHeathInfo(std::int64_t n, std::string studyID);
  static WebApiType SaveSleepInfo(TextParameters bodyParams);
  static WebApiType GetSleepInfo(std::int64_t n, std::string studyId);
  static WebApiType GetVoiceNotesList(std::int64_t n);
  static WebApiType GetFlareVoiceNotesList(std::int64_t n, std::string t);
  static WebApiType SaveRecording(TextParameters bodyParams);
  static WebApiType SaveFlareRecording(TextParameters bodyParams);
  static WebApiType SaveTextNote(TextParameters bodyParams);
  static WebApiType GetTextNote(std::int64_t n);
  static WebApiType UpdateSettings(TextParameters urlParams);
  static WebApiType GetAccountSettingData(TextParameters urlParams);
  static WebApiType GetScreeningData(TextParameters bodyParams);
  static WebApiType GetStudyImages(TextParameters urlParams);
  static WebApiType AllBodyImages(TextParameters urlParams);
  static WebApiType AllFlareBodyImages(TextParameters urlParams);
  static WebApiType SaveSurveyImage(TextParameters bodyParams);
  static WebApiType SaveFlareSurveyImage(TextParameters bodyParams);
  static WebApiType SaveEstimationArea(TextParameters bodyParams);
  static WebApiType GetSurveyImages(TextParameters urlParams);
  static WebApiType GetAffectedAreaImages(TextParameters urlParams);
  static WebApiType WithdrawalAccount(TextParameters bodyParams);
  static WebApiType AddNotificationSchedule(TextParameters bodyParams);
  static WebApiType GetWeeksAndStatus(TextParameters urlParams);
  static WebApiType GetMonthWisePhotos(TextParameters urlParams);
  static WebApiType CreateNewTicket(TextParameters bodyParams);
  static WebApiType FetchTicketList(TextParameters urlParams);
  static WebApiType GetAttachment(TextParameters urlParams);
  static WebApiType SaveAffectedImgToPhotoGallery(TextParameters bodyParams);
  static WebApiType SaveUserPhotoDiary(TextParameters bodyParams);
  static WebApiType GetPhotoDiary(TextParameters urlParams);
  static WebApiType UserPhotoDiary(TextParameters urlParams);
  static WebApiType FetchMedList(TextParameters urlParams);
  static WebApiType AddMedicine(TextParameters bodyParams);
  static WebApiType FetchAllMedQuest(TextParameters bodyParams);
  static WebApiType FetchAllNewMedQuest(TextParameters bodyParams);
  static WebApiType FetchFlareAllMedQuest(TextParameters bodyParams);
  static WebApiType UpdateMedication(TextParameters urlParams);
  static WebApiType GetTakenMedication(TextParameters urlParams);
  static WebApiType FetchMedHistoryQues(TextParameters bodyParams);
  static WebApiType FetchMedHistoryQuesKestrin(TextParameters bodyParams);
  static WebApiType SideEffectsList(TextParameters urlParams);
  static WebApiType SaveSideEffect(TextParameters bodyParams);
  static WebApiType GetSideEffectPhoto(TextParameters urlParams);
  static WebApiType SaveSideEffectQuestionare(TextParameters bodyParams);
  static WebApiType SaveEnvironmenFactors(TextParameters bodyParams);
  static WebApiType SaveSideEffectFollowupQuestionare(TextParameters bodyParams);
  static WebApiType GetDrugLogDetails(TextParameters urlParams);
  static WebApiType SaveStudyDrugLog(TextParameters bodyParams);
  static WebApiType GetLabDataList(TextParameters urlParams);
  static WebApiType GetMedicationTypesByUserId(TextParameters bodyParams);

  // Cases without a payload.
  static WebApiType UserLogout();
  static WebApiType ResendOTP();
  static WebApiType SaveUserTask();
  static WebApiType FetchAllStudy();
  static WebApiType GetConsent();
  static WebApiType GetBodyPartList();
  static WebApiType GetApproval();
  static WebApiType GetNotification();
  static WebApiType GetTaskList();
  static WebApiType GetFlareTaskList();
  static WebApiType GetImageQuality();
  static WebApiType GetSurveyList();
  static WebApiType GetStudyTeamList();
  static WebApiType GetNotificationTimezone();
  static WebApiType GetNotificationScheduled();
  static WebApiType FetchMedicines();
  static WebApiType photosInstructions();

  Case apiCase() const { return case_; }
  // The case's name, as in `Case`.
  std::string_view name() const;

  // The development base URL for photosInstructions, the API base URL for all others.
  std::string baseURL() const override;
  std::string path() const override;
  HTTPMethod httpMethod() const override;
  HTTPTask task() const override;
  // Read at each call, so a token stored a moment ago is used by the very next request.
  std::optional<platform::HTTPHeaders> headers() const override;

  // Nothing only when the base URL text does not parse ("baseURL could not be configured.").
  // URL parameters that cannot be written as a query leave the URL without one.
  std::optional<RequestDescription> asURLRequest() const;

 private:
  struct NumberAndText {
    std::int64_t n;
    std::string t;
  };
  using Payload = std::variant<std::monostate, TextParameters, Parameters, std::vector<TextParameters>,
                               std::int64_t, NumberAndText>;

  WebApiType(Case apiCase, Payload payload) : case_(apiCase), payload_(std::move(payload)) {}

  Case case_;
  Payload payload_;
};

}  // namespace app
