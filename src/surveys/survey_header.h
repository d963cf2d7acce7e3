#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace app {

// The navy bar at the top of the survey screens: a back button and the centred title.
struct SurveyHeader {
  std::shared_ptr<platform::UIView> bar;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UILabel> titleLbl;
};
SurveyHeader makeSurveyHeader();

}  // namespace app
