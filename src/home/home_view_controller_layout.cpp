#include "platform/ui/scroll_view.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/home/home_view_controller.h"
#include "src/app/participant_header.h"
#include "src/components/scroll_slider.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

// A segment: its caption with a transparent button over it.
std::shared_ptr<platform::UIView> makeSegment(const std::string& caption, const std::string& identifier,
                                              std::shared_ptr<platform::UILabel>& label,
                                              std::shared_ptr<platform::UIButton>& button) {
  auto segment = std::make_shared<platform::UIView>(CGRect{0, 0, 112, 40});
  label = makeLabel(CGRect{0, 0, 112, 40}, caption, identifier + "Lbl");
  label->setTextAlignment(platform::NSTextAlignment::center);
  label->setTextColor(appNavy());
  label->setBackgroundColor(UIColor::white());
  button = makeButton(CGRect{0, 0, 112, 40}, "", identifier);
  button->setBackgroundColor(UIColor::clear());
  // The stack shares its row among two or three segments: caption and button follow the width.
  label->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  button->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  segment->addSubview(label);
  segment->addSubview(button);
  return segment;
}

}  // namespace

void HomeViewController::loadView() {
  auto top = makeHeaderScreen("Welcome to your study");
  adoptHeaderScreen(*this, top);
  const auto& root = top.root;

  surveyProgressView = std::make_shared<platform::UIView>(CGRect{20, 168, 350, 82});
  surveyProgressView->setBackgroundColor(UIColor::white());
  surveyProgressLbl = makeLabel(CGRect{12, 6, 220, 22}, "Study progress", "surveyProgressLbl");
  surveyProgressLbl->setTextColor(appNavy());
  studyProgressLbl = makeLabel(CGRect{270, 6, 68, 22}, "0%", "studyProgressLbl");
  studyProgressLbl->setTextAlignment(platform::NSTextAlignment::right);
  progressView = std::make_shared<platform::UIProgressView>();
  progressView->setFrame(CGRect{12, 36, 326, 8});
  progressView->setAccessibilityIdentifier("progressView");
  surveyProgressView->addSubview(surveyProgressLbl);
  surveyProgressView->addSubview(studyProgressLbl);
  surveyProgressView->addSubview(progressView);
  // Where a participant looks for the whole study: every survey, and the home of a flare.
  allSurveysBtn = makeButton(CGRect{12, 52, 150, 24}, "All Surveys ›", "allSurveysBtn");
  flareHomeBtn = makeButton(CGRect{188, 52, 150, 24}, "Flare Home ›", "flareHomeBtn");
  for (const auto& link : {allSurveysBtn, flareHomeBtn}) {
    link->setBackgroundColor(UIColor::clear());
    link->setTitleColor(appCyan(), platform::UIControlStateNormal);
    surveyProgressView->addSubview(link);
  }
  flareHomeBtn->setHidden(!showsFlareSegment());

  segmentView = std::make_shared<platform::UIView>(CGRect{20, 262, 350, 40});
  stackViewSegment = std::make_shared<platform::UIStackView>(CGRect{0, 0, 350, 40});
  stackViewSegment->setAxis(platform::UIStackView::Axis::horizontal);
  stackViewSegment->setDistribution(platform::UIStackView::Distribution::fillEqually);
  stackViewSegment->setSpacing(7);
  stackViewSegment->addArrangedSubview(makeSegment("Pending", "myTasksBtn", myTasksLbl, myTasksBtn));
  stackViewSegment->addArrangedSubview(makeSegment("Completed", "completedTasks", completedTasksLbl, completedTasks));
  if (showsFlareSegment()) {
    viewFlareBackground = makeSegment("Flare", "flareTasks", flareTasksLbl, flareTasks);
    stackViewSegment->addArrangedSubview(viewFlareBackground);
  }
  segmentView->addSubview(stackViewSegment);

  bgView = std::make_shared<platform::UIView>(CGRect{0, 314, 390, 530});
  tasktListTableView = std::make_shared<platform::UITableView>(CGRect{0, 320, 368, 441});
  tasktListTableView->setAccessibilityIdentifier("tasktListTableView");
  tasktListTableView->setBackgroundColor(UIColor::clear());
  scrollHidingView = makeScrollStrip(CGRect{368, 320, 22, 441}, scrollSlider);
  noDataFoundLbl = makeEmptyStateLabel("");

  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           surveyProgressView, segmentView, bgView, tasktListTableView, scrollHidingView, noDataFoundLbl}) {
    root->addSubview(child);
  }
}

}  // namespace app
