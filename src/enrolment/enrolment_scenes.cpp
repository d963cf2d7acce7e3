/*
 * Ties the enrolment screens and two kinds of table row to the names by which they are created.
 * The single function only registers; it builds no screen itself. Code that opens a screen gives
 * the same storyboard and scene name, so the two spellings have to agree.
 */
#include "src/enrolment/enrolment_scenes.h"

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
#include "src/base/screen_registration.h"

namespace app {

void registerEnrolmentScenes() {
  registerScreen<VelmSecurityKeyViewController>("Main", "VelmSecurityKeyViewController");
  registerScreen<ListOfStudiesViewController>("Main", "ListOfStudiesViewController");
  registerScreen<WelcomeToStudyViewController>("Main", "WelcomeToStudyViewController");
  registerScreen<ScreeningQuesViewController>("Main", "ScreeningQuesViewController");
  registerScreen<ThankyouScreenViewController>("Main", "ThankyouScreenViewController");
  registerScreen<WaitingViewController>("Main", "WaitingViewController");
  registerScreen<PhotoSubmission1ViewController>("Main", "PhotoSubmission1ViewController");
  registerScreen<PhotoSubmission2ViewController>("Main", "PhotoSubmission2ViewController");
  registerScreen<SpecialAreaPhotoViewController>("Main", "SpecialAreaPhotoViewController");
  // moveOnAfterSave in the consent form pushes "Main" with this very name after a parent's
  // consent. Renaming a scene here means changing each place that pushes it, as the compiler does
  // not compare the strings.
  registerScreen<StudyDescriptionViewController>("Main", "StudyDescriptionViewController");
  registerScreen<ConsentFormViewController>("Main", "ConsentFormViewController");
  // Rows are registered under the constant of their own class, which ListOfStudiesViewController
  // also uses for its table, so this name is kept in one place.
  registerAnswerCellNib<ListOfStudiesTableViewCell>(ListOfStudiesTableViewCell::identifier);
  registerAnswerCellNib<PhotoSubmitTableViewCell>(PhotoSubmitTableViewCell::identifier);
}

}  // namespace app
