#include "src/surveys/survey_scenes.h"

#include "src/components/ques_table_view_cell.h"
#include "src/components/answer_cell_nib.h"
#include "src/components/checkbox_table_view_cell.h"
#include "src/components/dichotomous_table_view_cell.h"
#include "src/components/free_text_choice_cells.h"
#include "src/components/free_text_table_view_cell.h"
#include "src/components/frequency_table_view_cell.h"
#include "src/components/partial_text_table_view_cell.h"
#include "src/components/ques_image_table_view_cell.h"
#include "src/components/slider_table_view_cell.h"
#include "src/components/text_opt_table_view_cell.h"
#include "src/components/open_end_table_view_cell.h"
#include "src/components/scale_table_view_cell.h"
#include "src/components/step_slider_table_view_cell.h"
#include "src/surveys/survey_thankyou_view_controller.h"
#include "src/surveys/survey_view_controller.h"
#include "src/base/screen_registration.h"

namespace app {

void registerSurveyScenes() {
  registerScreen<SurveyViewController>("Main", "SurveyViewController");
  registerScreen<SurveyThankyouViewController>("Main", "SurveyThankyouViewController");
  QuesTableViewCell::registerNib();
  registerAnswerCellNib<CheckboxTableViewCell>(CheckboxTableViewCell::identifier);
  registerAnswerCellNib<MCQTableViewCell>(MCQTableViewCell::identifier);
  registerAnswerCellNib<DichotomousTableViewCell>(DichotomousTableViewCell::identifier);
  registerAnswerCellNib<OpenEndTableViewCell>(OpenEndTableViewCell::identifier);
  registerAnswerCellNib<StepSliderTableViewCell>(StepSliderTableViewCell::identifier);
  registerAnswerCellNib<ScaleTableViewCell>(ScaleTableViewCell::identifier);
  registerAnswerCellNib<SliderTableViewCell>(SliderTableViewCell::identifier);
  registerAnswerCellNib<QuesImageTableViewCell>(QuesImageTableViewCell::identifier);
  registerAnswerCellNib<DichotomousFreeTextTableViewCell>(DichotomousFreeTextTableViewCell::identifier);
  registerAnswerCellNib<FreeTextCheckboxTableViewCell>(FreeTextCheckboxTableViewCell::identifier);
  registerAnswerCellNib<FreeTextTableViewCell>(FreeTextTableViewCell::identifier);
  registerAnswerCellNib<PartialTextTableViewCell>(PartialTextTableViewCell::identifier);
  registerAnswerCellNib<FrequencyTableViewCell>(FrequencyTableViewCell::identifier);
  registerAnswerCellNib<TextOptTableViewCell>(TextOptTableViewCell::identifier);
}

}  // namespace app
