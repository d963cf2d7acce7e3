#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/network/records/study_data_model.h"

namespace app {

// The screen a study's status leads to from the study list.
enum class StudyDestination { welcome, screeningOutcome, waiting, tabBar };

// The scene identifier of storyboard "Main" for the destination.
const char* sceneIdentifier(StudyDestination destination);

// Where a tap on a study goes, given its status, the participant's image count for it as decimal
// text, and whether the participant chose to wait for approval; none for a status that opens
// nothing.
std::optional<StudyDestination> destinationForStudy(const std::string& status, const std::string& imageCount,
                                                    bool showWaitingScreen);

// The row button's title for the status; none where the row keeps the caption it was built with.
// An absent image count counts as not 0.
std::optional<std::string> studyButtonTitle(const std::string& status, std::optional<std::int64_t> userImageCount,
                                            bool showWaitingScreen);

// Opens the destination over `from`, as the study list does: the screening outcome without its
// photo offer hidden, and the tab bar once the participant is enrolled. Each holds the screening
// of the study chosen handed in.
void openStudyDestination(platform::UIViewController& from, StudyDestination destination);

// The screening of the study `studyId`, as the kept keys name it.
std::string screeningKeptAs(const std::string& studyId);

// Where a screening stands by the study list's record of the study `studyNumber` names (its
// one-based position): none while the screening is open ("0", "1") or the list does not say;
// else the screen the study list opens for the study, the outcome the server has decided.
std::optional<StudyDestination> decidedScreening(const StudyDataModel& studies, const std::string& studyNumber,
                                                 bool showWaitingScreen);

// The stored choice to wait for approval; absent or not a Boolean reads as false.
bool storedShowWaitingScreen();

}  // namespace app
