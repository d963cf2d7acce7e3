#include "src/enrolment/study_routing.h"

#include "src/base/session_store.h"

namespace app {

namespace {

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
    return imageCount == "0" && !showWaitingScreen ? StudyDestination::screeningOutcome : StudyDestination::waiting;
  }
  if (status == "9") return StudyDestination::tabBar;
  return std::nullopt;
}

std::optional<std::string> studyButtonTitle(const std::string& status, std::optional<std::int64_t> userImageCount,
                                            bool showWaitingScreen) {
  if (status == "2") {
    return userImageCount == 0 && !showWaitingScreen ? "Screening Questions" : "Waiting for Approval";
  }
  if (status == "3") return "Approved";
  if (status == "5" || status == "7" || status == "8") return "Disqualified";
  return std::nullopt;
}

bool storedShowWaitingScreen() {
  return Stored::showWaitingScreen.exactValue() == true;
}

}  // namespace app
