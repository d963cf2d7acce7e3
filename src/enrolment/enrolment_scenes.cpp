#include "src/enrolment/enrolment_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/enrolment/consent_form_view_controller.h"
#include "src/enrolment/list_of_studies_table_view_cell.h"
#include "src/enrolment/list_of_studies_view_controller.h"
#include "src/enrolment/photo_submission1_view_controller.h"
#include "src/enrolment/photo_submission2_view_controller.h"
#include "src/enrolment/photo_submit_table_view_cell.h"
#include "src/enrolment/screening_ques_view_controller.h"
#include "src/enrolment/screening_special_area_photo_view_controller.h"
#include "src/enrolment/study_description_view_controller.h"
#include "src/enrolment/thankyou_screen_view_controller.h"
#include "src/enrolment/velm_security_key_view_controller.h"
#include "src/enrolment/waiting_view_controller.h"
#include "src/enrolment/welcome_to_study_view_controller.h"
#include "src/components/answer_cell_nib.h"

namespace app {

namespace {

template <class Screen>
void registerMainScene(const char* identifier) {
  platform::UIStoryboard::registerScene("Main", identifier, [] { return std::make_shared<Screen>(); });
}

}  // namespace

void registerEnrolmentScenes() {
  registerMainScene<VelmSecurityKeyViewController>("VelmSecurityKeyViewController");
  registerMainScene<ListOfStudiesViewController>("ListOfStudiesViewController");
  registerMainScene<WelcomeToStudyViewController>("WelcomeToStudyViewController");
  registerMainScene<ScreeningQuesViewController>("ScreeningQuesViewController");
  registerMainScene<ThankyouScreenViewController>("ThankyouScreenViewController");
  registerMainScene<WaitingViewController>("WaitingViewController");
  registerMainScene<PhotoSubmission1ViewController>("PhotoSubmission1ViewController");
  registerMainScene<PhotoSubmission2ViewController>("PhotoSubmission2ViewController");
  registerMainScene<SpecialAreaPhotoViewController>("SpecialAreaPhotoViewController");
  registerMainScene<StudyDescriptionViewController>("StudyDescriptionViewController");
  registerMainScene<ConsentFormViewController>("ConsentFormViewController");
  registerAnswerCellNib<ListOfStudiesTableViewCell>(ListOfStudiesTableViewCell::identifier);
  registerAnswerCellNib<PhotoSubmitTableViewCell>(PhotoSubmitTableViewCell::identifier);
}

}  // namespace app
