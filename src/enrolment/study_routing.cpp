/*
 * Turns a study's status text into the screen to open, the row button's title and the verdict on
 * whether its screening is decided. destinationForStudy holds the status rules, and
 * decidedScreening applies them to one record of the list. openStudyDestination then settles the
 * kept state before it pushes the scene that sceneIdentifier names.
 */
#include "src/enrolment/study_routing.h"

#include <charconv>

#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/enrolment/consent_form_rules.h"
#include "src/enrolment/thankyou_screen_view_controller.h"
#include "src/network/idempotency_key.h"

namespace app {

namespace {

// These are the four statuses studyButtonTitle captions as approved or disqualified, so a change
// to one set needs the same change in the other.
bool isDisqualifiedOrApproved(const std::string& status) {
  return status == "3" || status == "5" || status == "7" || status == "8";
}

}  // namespace

const char* sceneIdentifier(StudyDestination destination) {
  switch (destination) {
    case StudyDestination::welcome:
      return "WelcomeToStudyViewController";
    case StudyDestination::screeningOutcome:
      return "ThankyouScreenViewController";
    case StudyDestination::waiting:
      return "WaitingViewController";
    case StudyDestination::tabBar:
      return "TabBarController";
  }
  return "";
}

std::optional<StudyDestination> destinationForStudy(const std::string& status, const std::string& imageCount,
                                                    bool showWaitingScreen) {
  if (status == "0" || status == "1") return StudyDestination::welcome;
  if (isDisqualifiedOrApproved(status)) return StudyDestination::waiting;
  if (status == "2") {
    // Only the exact text "0" counts as no images. An empty text, which decidedScreening passes
    // for an absent count, leads to waiting.
    return imageCount == "0" && !showWaitingScreen ? StudyDestination::screeningOutcome : StudyDestination::waiting;
  }
  if (status == "9") return StudyDestination::tabBar;
  return std::nullopt;
}

std::optional<std::string> studyButtonTitle(const std::string& status, std::optional<std::int64_t> userImageCount,
                                            bool showWaitingScreen) {
  if (status == "2") {
    // An empty optional never equals 0, so an absent count gives "Waiting for Approval".
    return userImageCount == 0 && !showWaitingScreen ? "Screening Questions" : "Waiting for Approval";
  }
  if (status == "3") return "Approved";
  if (status == "5" || status == "7" || status == "8") return "Disqualified";
  return std::nullopt;
}

std::string screeningKeptAs(const std::string& studyId) { return "screening " + studyId; }

void openStudyDestination(platform::UIViewController& from, StudyDestination destination) {
  if (destination != StudyDestination::welcome) {
    if (const auto studyId = storedStudyId()) QuestionnaireStepKeys::handedIn(screeningKeptAs(*studyId));
  }
  if (destination == StudyDestination::tabBar) {
    markEnrolmentFinished();
    consentsSettledByEnrolment();
  }
  pushScene<ThankyouScreenViewController>(
      from, "Main", sceneIdentifier(destination),
      [](ThankyouScreenViewController& outcome) { outcome.isShowPhotoSection = false; });
}

std::optional<StudyDestination> decidedScreening(const StudyDataModel& studies, const std::string& studyNumber,
                                                 bool showWaitingScreen) {
  std::size_t number = 0;
  const char* end = studyNumber.data() + studyNumber.size();
  // The whole text must be a number within the list: "2a" stops before the end, while an empty or
  // overflowing text leaves number at 0 and fails the lower bound. With three studies, "3" reads
  // index 2 and "4" gives none.
  if (std::from_chars(studyNumber.data(), end, number).ptr != end || number < 1 || number > studies.data.size()) {
    return std::nullopt;
  }
  const StudyListModel& record = studies.data[number - 1];
  if (!record.study) return std::nullopt;
  const std::string imageCount = record.userImageCount ? std::to_string(*record.userImageCount) : "";
  const auto destination = destinationForStudy(record.study->studyStatus, imageCount, showWaitingScreen);
  // Welcome means the screening is still open, so it is reported as undecided.
  if (destination == StudyDestination::welcome) return std::nullopt;
  return destination;
}

bool storedShowWaitingScreen() {
  return Stored::showWaitingScreen.exactValue() == true;
}

}  // namespace app
