/*
 * Shows one instruction topic at a time and steps through the list with Previous, Next and Skip.
 * The paging state is index alone: an action checks it against its limit, changes it and calls
 * setupPager, which loads the data and lets showPage fill the views. loadView must have built the
 * views before viewDidLoad attaches the actions.
 */
#include "src/photographs/fullnstruction_setup_view_controller.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/html_text.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/photographs/instruction_list.h"

namespace app {

using platform::CGRect;

void FullnstructionSetupViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(platform::UIColor::white());
  setView(root);
  auto header = makeScreenHeader("Photograph Instructions", "headerTitle", HeaderBell::none);
  backBtn = header.backButton;
  titleLabel = makeLabel(CGRect{24, 112, 250, 56}, "", "titleLabel");
  titleLabel->setTextColor(appNavy());
  titleLabel->setFont(screenFont("Roboto-Bold", 20));
  skipButton = makeButton(CGRect{290, 120, 76, 40}, "Skip", "skipButton");
  imagesView = std::make_shared<platform::UIView>(CGRect{24, 176, 342, 200});
  // Placed at 0, 0 because its frame is relative to imagesView, which it fills.
  titleImage = std::make_shared<platform::UIImageView>(CGRect{0, 0, 342, 200});
  titleImage->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  imagesView->addSubview(titleImage);
  timeLabel = makeLabel(CGRect{24, 388, 200, 32}, "", "timeLabel");
  timeLabel->setTextColor(platform::UIColor::white());
  timeLabel->setBackgroundColor(appTeal());
  detailLabel = makeLabel(CGRect{24, 432, 342, 260}, "", "detailLabel");
  previousButton = makeButton(CGRect{24, 712, 160, 52}, "Previous", "previousButton");
  nextButton = makeButton(CGRect{206, 712, 160, 52}, "Next", "nextButton");
  for (const auto& button : {skipButton, previousButton, nextButton}) button->setBackgroundColor(appCyan());
  // The element type is spelled out because the children are pointers to different view classes,
  // from which a bare braced list has no common type to deduce.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, titleLabel, skipButton, imagesView, timeLabel, detailLabel, previousButton, nextButton}) {
    root->addSubview(child);
  }
}

void FullnstructionSetupViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  auto self = sharedAs<FullnstructionSetupViewController>();
  backBtn->addTarget(self, &FullnstructionSetupViewController::backAction, platform::UIControlEventTouchUpInside);
  nextButton->addTarget(self, &FullnstructionSetupViewController::nextAction, platform::UIControlEventTouchUpInside);
  skipButton->addTarget(self, &FullnstructionSetupViewController::skipAction, platform::UIControlEventTouchUpInside);
  previousButton->addTarget(self, &FullnstructionSetupViewController::previousAction,
                            platform::UIControlEventTouchUpInside);
  setupPager();
  platform::Log::debug("Instruction page " + std::to_string(index));
}

// Runs on load and again after each page change, so its styling has to be repeatable. Clipping
// goes with the corner radius to keep what is drawn inside the rounded corners.
void FullnstructionSetupViewController::setupPager() {
  timeLabel->layer()->cornerRadius = 10;
  timeLabel->setClipsToBounds(true);
  skipButton->layer()->cornerRadius = 15;
  skipButton->setClipsToBounds(true);
  for (const auto& button : {nextButton, previousButton}) {
    button->layer()->cornerRadius = 10;
    button->setClipsToBounds(true);
  }
  viewModel->loadInstructionData();
  showPage();
}

void FullnstructionSetupViewController::showPage() {
  // Without a loaded list the views stay as they are.
  if (!viewModel->photosTaskArr) return;
  const auto* topic = instructionTopic(viewModel->photosTaskArr, index);
  titleLabel->setText(textMember(topic, "Title"));
  const auto description = textMember(topic, "Full_Description");
  // A topic without a description passes nullopt on, rather than skipping the call and leaving the
  // previous page's text.
  detailLabel->setAttributedText(description ? htmlToAttributedString(*description) : std::nullopt);
  // A missing time leaves just the caption; "5 min" gives "  Time: 5 min".
  timeLabel->setText("  Time: " + textMember(topic, "Time").value_or(""));
  if (auto image = textMember(topic, "Image")) titleImage->setImage(platform::UIImage::named(*image));
}

void FullnstructionSetupViewController::nextAction() {
  // The pager stops at its third page, or earlier when the list is shorter.
  const int lastPage = std::min(kLastPage, instructionTopicCount(viewModel->photosTaskArr) - 1);
  if (index >= lastPage) return;
  ++index;
  // The index must change first, as showPage reads it to pick the topic.
  setupPager();
}

// Moves a single page, the same as Next, and does nothing on the last page.
void FullnstructionSetupViewController::skipAction() { nextAction(); }

void FullnstructionSetupViewController::previousAction() {
  // Page 0 is the first, so index never becomes negative.
  if (index == 0) return;
  --index;
  setupPager();
}

void FullnstructionSetupViewController::backAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
