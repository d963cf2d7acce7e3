/*
 * Builds the two tables that tie an HTTP method and a path to the handler that answers it. The
 * helpers make the rows: post and get fill in a route's base, recording starts a post from a
 * form's path, and carrying, numbered and enrolled each take a route, set one more member and hand
 * it on, so they nest around one another in a row. Each table is built on the first call of its
 * function and stays constant from then on. The paths written out in the API table have no leading
 * slash, while those of the service table have one.
 */
#include "server/routes.h"

namespace study_server {
namespace {

using S = Route::Shape;

// A caller need not be signed in only where the row passes false, as signing in, signing up and
// the forgotten password do. A handler put on such a row cannot count on a userId:
// participant(call) throws sessionEnded when there is none.
Route post(std::string path, Handler handler, bool signedIn = true) {
  // The values go in by the order of Route's members, so that order must hold here, in get and in
  // the rows written out in braces. The form, the media kind and the enrolled mark keep their
  // defaults until a wrapper sets them.
  return {"POST", std::move(path), S::exact, signedIn, handler};
}
// A route made here is for signed-in callers, with no parameter to change it; the two GET rows
// asked without a token are therefore written out in braces at the end of the API table. With
// S::number the path stops where the number begins: "userTextDiary/getUserTextDiaries/" stands for
// "userTextDiary/getUserTextDiaries/12".
Route get(std::string path, Handler handler, S shape = S::exact) { return {"GET", std::move(path), shape, true, handler}; }
// A call whose fields carry the pictures or recordings of a record of `kind`.
Route carrying(Route route, const char* kind) {
  // A kind may be shared by several paths: three rows carry "voiceNote", and two each carry
  // "surveyImage" and "adverseEvent".
  route.media = kind;
  return route;
}

// A call that records what a screen fills in: its path and members from the form's line.
Route recording(FormName name, Handler handler, bool signedIn = true) {
  // Bound by reference because its address is kept below; a copy would be gone when this function
  // returns.
  const RecordingForm& form = recordingForm(name);
  // The shape starts as exact, so a form whose path ends in a number needs numbered around this
  // call.
  Route route = post(form.path, handler, signedIn);
  // The route points at the form and does not own it: the form has to live as long as the table
  // does.
  route.form = &form;
  return route;
}

// A call whose path is followed by a number: the account or record it changes.
Route numbered(Route route) {
  // Replaces the exact shape that post gave the route. The wrappers set different members, so
  // their order around recording does not matter.
  route.shape = S::number;
  return route;
}

// A call that records what only an enrolled participant's screens send.
Route enrolled(Route route) {
  // Set apart from signedIn, which recording leaves true by default: consent and withdrawal, for
  // example, need a signed-in caller but carry no such mark.
  route.enrolledOnly = true;
  return route;
}

}  // namespace

// A path alone does not name a row: "kestrin/surveyImages/getImage" stands here once for POST and
// once for GET, both answered by storedFile. One handler may also answer several forms, as
// medicationStep does for four.
const std::vector<Route>& apiRoutes() {
  // A local static is initialized once, even when several threads make the first call together,
  // and the forms are looked up during that first call.
  static const std::vector<Route> routes{
      post("qir/authenticate", signIn, false),
      recording(FormName::Register, signUp, false),
      post("otp/verifyOtp", verifyCode),
      post("password/forget-password", resetPassword, false),
      recording(FormName::ScreeningStep, screeningStep),
      post("otp/sendOtp", sendCode),
      carrying(recording(FormName::SaveConsent, saveConsent), "consent"),
      carrying(recording(FormName::SavePartImage, savePartImage), "partImage"),
      enrolled(carrying(recording(FormName::SaveAffectedImage, saveAffectedImage), "affectedImage")),
      enrolled(recording(FormName::SurveyStep, surveyStep)),
      enrolled(recording(FormName::FlareSurveyStep, flareSurveyStep)),
      enrolled(recording(FormName::SaveAppointment, saveAppointment)),
      get("appointment/getAppointmentsAndTasks/studyId=", appointments, S::number),
      enrolled(recording(FormName::SaveHealthDay, saveHealthInfo)),
      enrolled(recording(FormName::SaveHealthDayList, saveHealthInfo)),
      // The health upload, sent beside the catalogue.
      enrolled(recording(FormName::SaveHealthDays, saveHealthInfo)),
      get("appleHealth/getPatientAppleHeathInfo/", healthInfo, S::numberAndText),
      // The days kept and the zones that split them, read before each health sync.
      get("appleHealth/getHealthDaysHeld", healthDaysHeld),
      enrolled(recording(FormName::SaveSleepDay, saveHealthInfo)),
      get("patientSleep/getPatientSleepInfo/", sleepInfo, S::numberAndText),
      get("userVoiceDiary/getUserVoiceDiaries/", voiceNotes, S::number),
      get("flareTask/getUserFlareVoiceDiaries/", flareVoiceNotes, S::numberAndText),
      enrolled(carrying(recording(FormName::SaveCatalogueVoiceNote, saveVoiceNote), "voiceNote")),
      // The recording screen's multipart upload, sent beside the catalogue.
      enrolled(carrying(recording(FormName::SaveVoiceNote, saveVoiceNote), "voiceNote")),
      enrolled(carrying(recording(FormName::SaveFlareVoiceNote, saveFlareVoiceNote), "voiceNote")),
      enrolled(recording(FormName::SaveTextNote, saveTextNote)),
      get("userTextDiary/getUserTextDiaries/", textNotes, S::number),
      recording(FormName::UpdateSettings, accountSettings),
      post("users/getAccountSettingData", accountSettingsData),
      post("study/reviewStudy", screeningReview),
      get("study/getImage", storedFile),
      post("qir/surveyImage/getAllImages", bodyImages),
      post("flareTask/getAllImages", flareBodyImages),
      enrolled(carrying(recording(FormName::SaveSurveyImage, saveSurveyImage), "surveyImage")),
      enrolled(carrying(recording(FormName::SaveFlareSurveyImage, saveFlareSurveyImage), "surveyImage")),
      enrolled(recording(FormName::SaveEstimation, saveEstimation)),
      post("kestrin/surveyImages/getImage", storedFile),
      post("affectedAreaImage/getAffectedAreaImage", storedFile),
      // POST in the catalogue, but the app's raw-reply sender asks for every call with GET.
      get("kestrin/surveyImages/getImage", storedFile),
      get("affectedAreaImage/getAffectedAreaImage", storedFile),
      carrying(recording(FormName::Withdraw, withdraw), "withdrawal"),
      carrying(numbered(recording(FormName::EditProfile, editPatient)), "profilePhoto"),
      recording(FormName::SaveNotificationSchedule, saveNotificationSchedule),
      get("affectedAreaImage/getImageMonthsAndStatusForQir", weeksAndStatus),
      get("affectedAreaImage/getImagesByMonthForQirStudy", monthPhotos),
      carrying(recording(FormName::SaveTicket, saveTicket), "ticket"),
      get("suggestionTicket/getAllSuggestionTicket", tickets),
      get("suggestionTicket/getTicketAttachment", storedFile),
      enrolled(carrying(recording(FormName::SaveGalleryImage, saveGalleryImage), "galleryImage")),
      enrolled(carrying(recording(FormName::SavePhotoDiary, savePhotoDiary), "photoDiary")),
      get("userPhotoDiary/getUserPhotoDiaries", photoDiary),
      get("userPhotoDiary/getPhoto", storedFile),
      get("patientMedication/getPatientMedication", takenMedication),
      enrolled(recording(FormName::AddMedicine, addMedicine)),
      enrolled(recording(FormName::MedicationStep, medicationStep)),
      enrolled(recording(FormName::NewMedicationStep, medicationStep)),
      enrolled(recording(FormName::FlareMedicationStep, medicationStep)),
      enrolled(recording(FormName::EndMedicine, updateMedication)),
      post("medicationAnswers/patientTakenMedicine", takenMedication),
      enrolled(recording(FormName::MedicalHistoryStep, medicalHistoryStep)),
      enrolled(recording(FormName::ParticipantInformationStep, medicalHistoryStep)),
      get("adverseEventAnswers/getPatientAdverseEvents", adverseEvents),
      enrolled(carrying(recording(FormName::SaveAdverseEvent, saveAdverseEvent), "adverseEvent")),
      get("adverseEvents/getPhoto", storedFile),
      enrolled(carrying(recording(FormName::AdverseEventStep, adverseEventStep), "adverseEvent")),
      enrolled(recording(FormName::SaveEnvironment, saveEnvironment)),
      enrolled(recording(FormName::AdverseEventFollowUpStep, adverseEventFollowUpStep)),
      get("studyDrugLog/getStudyDrugLogByPatientId", drugLog),
      enrolled(recording(FormName::SaveDrugLog, saveDrugLog)),
      get("patientLabTests/getPatientLabTests", labResults),
      get("qir/medication/getMedicationTypesByUserId", medicationTypes),
      post("logout", signOut),
      post("otp/resend-code", resendCode),
      post("qir/patient/saveUserTasks", saveUserTasks),
      get("study/fetchStudies", studyList),
      get("consent/getConsentForm", consentForm),
      get("images/get-body-parts/1", bodyParts),
      get("patient/getPatientStudyStatus", approval),
      get("notifications/list", notifications),
      get("qir/patient/task-list", taskList),
      get("flareTask/task-list", flareTaskList),
      get("kestrin/imageQuality/getImageQuality", imageQualitySettings),
      get("admin/getActiveStudyTeam", studyTeam),
      get("notifications/timezones", timeZones),
      get("notifications/getNotificationSchedule", notificationSchedule),
      get("medicine/getAllMedicineContent", medicines),
      // The chat's sign-in token, asked for beside the catalogue.
      get("chat/getChatToken", chatToken),
      {"GET", "kestrin/instructionsForPhotograph", S::exact, false, photoInstructions},
      // The instruction page the photograph task shows in its web view, asked without a token.
      {"GET", "qir/photographInstructions", S::exact, false, photographInstructionsPage},
  };
  // The vector is never changed after it is built, so a reference or pointer to one of its routes
  // stays good while the program runs.
  return routes;
}

// The rows are written in braces because post and get do not fit them: each is open to callers who
// are not signed in, and some take S::text, where the path is a prefix and text follows it.
const std::vector<Route>& serviceRoutes() {
  // The sixth value, false, is given in six of the ten rows; the shared files and the password
  // reset leave it out and keep that member's default. A new row has to choose between the two.
  static const std::vector<Route> routes{
      {"POST", "/quality/1.0/check.json", S::exact, false, rateImageQuality, false},
      {"GET", "/weather/locations/v1/cities/geoposition/search", S::exact, false, weatherLocation, false},
      {"GET", "/weather/forecasts/v1/daily/1day/", S::text, false, weatherForecast, false},
      {"GET", "/recordings/", S::text, false, sharedFile},
      {"GET", "/pictures/", S::text, false, sharedFile},
      {"GET", "/documents/", S::text, false, labDocument, false},
      {"GET", "/pages/terms-and-conditions", S::exact, false, termsPage, false},
      {"GET", "/pages/privacy-policy", S::exact, false, privacyPage, false},
      // The link of a password-reset mail, and the form on its page.
      {"GET", "/password/reset", S::exact, false, passwordResetPage},
      {"POST", "/password/reset", S::exact, false, changeForgottenPassword},
  };
  return routes;
}

}  // namespace study_server
