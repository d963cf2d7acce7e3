// The routes that record what a screen fills in, one line each, with the members the screen
// sends: VELM_FORM(name, path under "/api/", {members}). The server keeps these members of such
// a call, as sent, and nothing else. Each is a member the study's back end documents for the call
// (study_server_members_test.cpp): what our server needs besides, the phone tells in headers
// (call.h). VELM_DAYS_FORM is a route of health days: one day, or a list
// of days, each with the members named. Deliberately without an include guard: each place that
// expands the list defines VELM_FORM and VELM_DAYS_FORM first.

// The registration keeps what makes the account. Of what the form sends besides, it keeps no
// "phoneCode" (the form sends "+1" whatever the number, whose country code "phone" carries), no
// "userRoles" (a caller never names its own role: every account made here is a participant's)
// and no "deviceId" (the server sends no push messages).
VELM_FORM(Register, "qir/registerUser",
          {"dateOfBirth", "email", "firstName", "healthConditions", "lastName", "password", "phone"})
VELM_FORM(SaveEnvironment, "environmentFactor/saveEnvironmentFactors",
          {"airQuality", "date", "dateTime", "grass", "maxTemp", "minTemp", "mold", "patientId", "ragweed", "studyId",
           "tree", "uvIndex"})
VELM_FORM(SaveTextNote, "userTextDiary/saveUserTextDiary", {"date", "studyId", "text", "title", "userId"})
VELM_FORM(SavePhotoDiary, "userPhotoDiary/saveUserPhotoDiaryForQirStudy", {"description", "photo", "title"})
VELM_FORM(SaveTicket, "suggestionTicket/saveSuggestionTicket", {"attachment", "description", "title"})
VELM_FORM(SaveAppointment, "appointment/saveAppointment",
          {"description", "email", "endDate", "frequency", "guid", "id", "startDate", "title"})
VELM_FORM(SaveAdverseEvent, "adverseEvents/saveAdverseEvents",
          {"description", "id", "isTreatedByProvider", "isTreatedForEvent", "onSetDate", "photo", "resolutionDate",
           "title", "treatedWith", "typeOfReaction"})
VELM_FORM(SaveDrugLog, "studyDrugLog/updateStudyDrugLog",
          {"comments", "drugLogId", "initiatedDate", "initiatedTime", "location", "studyId"})
VELM_FORM(SaveEstimation, "patientSelfEstimation/savePatientSelfEstimation", {"estimationId", "rangeMaxVal", "studyId"})
// A screening photograph's "id" is the id the parts list gives the part its description names (on
// a retake, or the review entry's), checked as written; the picture is kept under its description.
VELM_FORM(SavePartImage, "images/save-part-image", {"description", "id", "partImage", "prevFileName"})
VELM_FORM(SaveAffectedImage, "images/save-affected-image", {"description", "imageType", "partImage"})
VELM_FORM(SaveGalleryImage, "affectedAreaImage/saveAffectedAreaImage", {"description", "partImage", "studyId"})
VELM_FORM(SaveNotificationSchedule, "notifications/addNotificationSchedule",
          {"endDate", "id", "startDate", "timezone", "type"})
VELM_FORM(AddMedicine, "patientMedication/savePatientMedication",
          {"affectedAreaName", "dateAdministered", "description", "dosage", "durationLeft", "medicineName",
           "totalDuration"})
VELM_FORM(ScreeningStep, "answers/save", {"answer", "answerDescription", "forward", "quesID", "studyId"})
VELM_FORM(SaveConsent, "consent/saveUserConsent",
          {"age", "date", "parentName", "parentSignature", "patientName", "patientSignature"})
VELM_FORM(SurveyStep, "qir/survey/answer-save", {"answer", "answerDescription", "forward", "quesID", "surveyId"})
VELM_FORM(FlareSurveyStep, "flareTask/save-flare-survey-ans",
          {"answer", "answerDescription", "forward", "quesID", "surveyId"})
VELM_FORM(SaveSurveyImage, "qir/surveyImage/save-survey-image",
          {"description", "id", "partImage", "prevFileName", "title"})
VELM_FORM(SaveFlareSurveyImage, "flareTask/save-flare-image", {"description", "id", "partImage", "prevFileName", "title"})
VELM_FORM(SaveVoiceNote, "userVoiceDiary/qirUploadUserVoice", {"file", "title"})
VELM_FORM(SaveFlareVoiceNote, "flareTask/uploadUserFlareVoice", {"file", "title"})
VELM_FORM(SaveCatalogueVoiceNote, "userVoiceDiary/uploadUserVoice/", {"title", "voice"})
VELM_FORM(UpdateSettings, "users/updateAccountSettings", {"Type", "Value"})
VELM_FORM(Withdraw, "users/withdrawalAccount", {"reason", "signature"})
VELM_FORM(EditProfile, "users/editPatient/", {"file", "firstName", "lastName", "newPassword", "oldPassword"})
VELM_FORM(MedicationStep, "qir/medication/save",
          {"answer", "answerDescription", "forward", "medicationId", "studyId", "supplementId", "taskId"})
VELM_FORM(NewMedicationStep, "qir/savePrescriptionAndOtcMedication",
          {"answer", "answerDescription", "forward", "medicationId", "questionCondition", "studyId", "supplementId",
           "taskId"})
VELM_FORM(FlareMedicationStep, "flareTask/save-flare-medication",
          {"answer", "answerDescription", "forward", "medicationId", "studyId", "supplementId", "taskId"})
VELM_FORM(EndMedicine, "medicationAnswers/updateMedicineEndDateQirStudy", {"endDate", "medicationId", "supplementId"})
VELM_FORM(MedicalHistoryStep, "medicalHistory/answers/save",
          {"answer", "answerDescription", "choiceDescString", "forward", "quesID", "studyId"})
VELM_FORM(ParticipantInformationStep, "qir/medicalHistory/answers/saveAnswers",
          {"answer", "answerDescription", "choiceDescString", "forward", "quesID", "studyId"})
VELM_FORM(AdverseEventStep, "adverseEventAnswers/save",
          {"adverseEventId", "answer", "answerDescription", "forward", "image1", "image2", "skip", "studyId", "taskId",
           "update"})
VELM_FORM(AdverseEventFollowUpStep, "AdverseEventFollowUp/save",
          {"adverseEventId", "answer", "answerDescription", "forward", "image1", "image2", "studyId", "taskId"})
VELM_DAYS_FORM(SaveHealthDays, "appleHealth/saveAppleHeathAndSleepData",
          {"date", "exercise", "move", "stand", "status", "steps", "studyId", "time", "userId"})
VELM_DAYS_FORM(SaveHealthDayList, "appleHealth/saveHeathAndSleepDataList",
          {"date", "exercise", "move", "stand", "status", "steps", "studyId", "time", "userId"})
VELM_DAYS_FORM(SaveHealthDay, "appleHealth/saveAppleHeathInfo",
          {"date", "exercise", "move", "stand", "status", "steps", "studyId", "time", "userId"})
VELM_DAYS_FORM(SaveSleepDay, "patientSleep/saveSleepInfo",
          {"date", "exercise", "move", "stand", "status", "steps", "studyId", "time", "userId"})
