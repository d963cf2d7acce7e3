/*
 * Builds the survey screens' top bar with fixed frames, the button and title placed in the bar's
 * own coordinates. The title spans 76 to 314, so its centre, 195, is the middle of the 390-wide
 * bar.
 */
#include "src/surveys/survey_header.h"

#include "src/base/palette.h"
#include "src/base/scene_views.h"

namespace app {

using platform::CGRect;

SurveyHeader makeSurveyHeader() {
  SurveyHeader header{std::make_shared<platform::UIView>(CGRect{0, 0, 390, 104}),
                      makeButton(CGRect{8, 56, 64, 40}, "Back", "backBtn"),
                      makeLabel(CGRect{76, 52, 238, 48}, "", "titleLbl")};
  header.bar->setBackgroundColor(appNavy());
  header.titleLbl->setTextAlignment(platform::NSTextAlignment::center);
  header.bar->addSubview(header.backBtn);
  header.bar->addSubview(header.titleLbl);
  return header;
}

}  // namespace app
