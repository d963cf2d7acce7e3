#include "src/surveys/survey_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/components/ques_table_view_cell.h"
#include "src/surveys/answer_cell_nib.h"
#include "src/surveys/checkbox_table_view_cell.h"
#include "src/surveys/dichotomous_table_view_cell.h"
#include "src/surveys/open_end_table_view_cell.h"
#include "src/surveys/scale_table_view_cell.h"
#include "src/surveys/step_slider_table_view_cell.h"
#include "src/surveys/survey_thankyou_view_controller.h"
#include "src/surveys/survey_view_controller.h"

namespace app {

void registerSurveyScenes() {
  platform::UIStoryboard::registerScene("Main", "SurveyViewController",
                                        [] { return std::make_shared<SurveyViewController>(); });
  platform::UIStoryboard::registerScene("Main", "SurveyThankyouViewController",
                                        [] { return std::make_shared<SurveyThankyouViewController>(); });
  QuesTableViewCell::registerNib();
  registerAnswerCellNib<CheckboxTableViewCell>(CheckboxTableViewCell::identifier);
  registerAnswerCellNib<MCQTableViewCell>(MCQTableViewCell::identifier);
  registerAnswerCellNib<DichotomousTableViewCell>(DichotomousTableViewCell::identifier);
  registerAnswerCellNib<OpenEndTableViewCell>(OpenEndTableViewCell::identifier);
  registerAnswerCellNib<StepSliderTableViewCell>(StepSliderTableViewCell::identifier);
  registerAnswerCellNib<ScaleTableViewCell>(ScaleTableViewCell::identifier);
}

}  // namespace app
