/*
 * Runs the table from which a participant enters each photograph section, and works out from the
 * stored photographs which section may open and how. Each appearance starts a read, and both of
 * its outcomes pass through photographsReplyHandler to handlePhotographsReply, which raises an
 * alert or hands the model to showPhotographs. The model is then kept twice, in res for the
 * screens pushed from here and in the view model for the rows, so the two must change together.
 * Row taps lead to capture or review, while the Next button stays hidden until updateSectionFlags
 * finds all the section flags set.
 */
#include "src/photographs/photograph_view_controller.h"

#include <numbers>

#include "src/network/reply_texts.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/nib.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/photographs/close_up_photographs_view_controller.h"
#include "src/photographs/close_up_review_view_controller.h"
#include "src/photographs/full_body_review_view_controller.h"
#include "src/photographs/full_body_view_controller.h"
#include "src/photographs/instructions_table_view_cell.h"
#include "src/photographs/photograph_requests.h"
#include "src/photographs/photograph_screen_layout.h"
#include "src/base/error_alert_title.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

// Creates the views and fills the members that viewDidLoad dereferences without a check, so each
// of those must be assigned here. Colours, fonts and targets follow in viewDidLoad.
void PhotographViewController::loadView() {
  auto screen = makePhotographScreen(*this, HeaderBell::shown);
  auto root = screen.root;
  bgView = screen.bgView;
  auto& header = screen.header;
  backBtn = header.backButton;
  titleLbl = header.title;
  notificationBtn = header.notificationButton;
  introLbl = makeLabel(CGRect{24, 112, 342, 64},
                       "Take the photographs of each section in order. Tap a section to begin.", "introLbl");
  instructBtn = makeButton(CGRect{24, 184, 342, 48}, "Photograph Instructions", "instructBtn");
  // The table ends at 244 + 500 = 744, which leaves 16 above the Next button at 760.
  photographTableView = std::make_shared<platform::UITableView>(CGRect{0, 244, 390, 500});
  photographTableView->setAccessibilityIdentifier("photographTableView");
  nextBtn = makeButton(CGRect{24, 760, 342, 52}, "Next", "nextBtn");
  // Stays hidden until updateSectionFlags shows it, under the title "Submit".
  nextBtn->setHidden(true);
  // The explicit element type converts the label, buttons and table to UIView pointers, so one
  // loop can add them.
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{introLbl, instructBtn, photographTableView, nextBtn}) {
    root->addSubview(child);
  }
}

void PhotographViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<PhotographViewController>();
  nextBtn->addTarget(self, &PhotographViewController::nextBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &PhotographViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &PhotographViewController::notificationBtnAction,
                             platform::UIControlEventTouchUpInside);
  instructBtn->addTarget(self, &PhotographViewController::instructBtnAction, platform::UIControlEventTouchUpInside);
  setupUI();
  // Has to come before the reload below, because rowCount reads isHealthy. The screen's own copy
  // is the one handed to the capture screen.
  if (Stored::healthConditions.value() == "HEALTHY_CONTROL") {
    isUserHealthy = true;
    viewModel->isHealthy = true;
  }
  // The screen owns the view model, which owns this callback. A strong pointer here would close a
  // cycle and keep the screen alive.
  std::weak_ptr<PhotographViewController> weak = self;
  viewModel->nextBtnCheck = [weak] {
    if (auto screen = weak.lock()) screen->updateSectionFlags();
  };
  setupTableView();
  photographTableView->reloadData();
  // Created here because viewDidLoad runs before the first viewWillAppear, whose read already uses
  // it. The same object serves later reads too, which is what lets them be told apart by age.
  photographReads = std::make_shared<StateReads>(nullptr);
}

void PhotographViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  loadPhotographs();
}

void PhotographViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  photographTableView->flashScrollIndicators();
}

// isFlare selects the route and the decoder in loadPhotographs, so these values have to be in
// place before the screen first appears. A missing task id becomes the empty text.
void PhotographViewController::prepareForTask(const TaskLaunchValues& values) {
  isFlare = values.isFlare;
  taskID = values.taskID.value_or("");
}

void PhotographViewController::setupUI() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  styleHeaderTitle(*titleLbl);
  bgView->setBackgroundColor(appOffWhite());
  instructBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  styleButton(*instructBtn, 5, appCyan(), UIColor::white());
  styleNavyText(*introLbl, "Roboto-Regular", 17);
  styleActionButton(*nextBtn);
}

void PhotographViewController::setupTableView() {
  // The 100 is only an estimate for rows not yet laid out; the automatic dimension takes the real
  // height from the cell's constraints.
  photographTableView->estimatedRowHeight = 100;
  photographTableView->rowHeight = platform::UITableView::automaticDimension;
  photographTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  auto self = sharedAs<PhotographViewController>();
  photographTableView->setDataSource(self);
  photographTableView->setDelegate(self);
  // The nib name doubles as the reuse identifier, and cellForRowAt must ask for the same one.
  photographTableView->registerNib(platform::UINib::named(InstructionsTableViewCell::nibName),
                                   InstructionsTableViewCell::nibName);
}

void PhotographViewController::loadPhotographs() {
  // Success passes a reply and no failure text, failure passes the text and no reply. Both use the
  // same handler, so a single place decides what the participant sees.
  requestForScreen(
      sharedAs<PhotographViewController>(), photographsRoute(isFlare), photographsDecoder(isFlare),
      [](PhotographViewController& screen, const PhotographDataModel& reply) {
        handlePhotographsResponse(reply, std::nullopt, std::nullopt, screen.photographsReplyHandler());
      },
      [](PhotographViewController& screen, const RequestFailure& failure) {
        handlePhotographsResponse(std::nullopt, std::nullopt, failure.text, screen.photographsReplyHandler());
      },
      {.send = RouterSend::jsonPassingErrorData, .stateReads = photographReads, .readsState = true});
}

std::function<void(std::optional<std::string>, std::optional<PhotographModel>)>
PhotographViewController::photographsReplyHandler() {
  // The returned function may be called after the participant has left. It holds the screen
  // weakly, and a reply for a screen that is gone is dropped.
  std::weak_ptr<PhotographViewController> weak = sharedAs<PhotographViewController>();
  return [weak](std::optional<std::string> errorText, std::optional<PhotographModel> model) {
    if (auto self = weak.lock()) self->handlePhotographsReply(errorText, std::move(model), *self);
  };
}

void PhotographViewController::handlePhotographsReply(const std::optional<std::string>& errorText,
                                                      std::optional<PhotographModel> model, PhotographViewController&) {
  // A missing model without an error text is also a failure, and is then titled from the
  // unexpected-reply text. Neither res nor the view model is touched on this path, so photographs
  // from an earlier read stay usable.
  if (errorText || !model) {
    // Retry reads again; OK leaves the rows as they are, so a read that keeps failing never holds
    // the participant on this screen.
    std::weak_ptr<PhotographViewController> weak = sharedAs<PhotographViewController>();
    return showAlertWithTwoActions(
        alertTitleForError(errorText.value_or(reply_texts::unexpectedReply), ErrorTitleList::network), "", "OK",
        [] {}, "Retry", [weak] {
          if (auto self = weak.lock()) self->loadPhotographs();
        });
  }
  showPhotographs(std::move(*model));
}

void PhotographViewController::showPhotographs(PhotographModel model) {
  // The copy has to be made before the move on the next line, which leaves `model` without
  // dependable contents.
  res = model;
  viewModel->resp = std::move(model);
  photographTableView->reloadData();
  // Called last because updateSectionFlags checks res and then asks the view model about its own
  // reply; both must already be the new one.
  viewModel->nextBtnCheck();
}

int PhotographViewController::numberOfRowsInSection(platform::UITableView&, int) { return viewModel->rowCount(); }

std::shared_ptr<platform::UITableViewCell> PhotographViewController::cellForRowAt(platform::UITableView& table,
                                                                                 platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<InstructionsTableViewCell>(InstructionsTableViewCell::nibName, indexPath);
  // Falls back to a plain cell, since the table still needs one for the row.
  if (!cell) return std::make_shared<platform::UITableViewCell>();
  const auto row = static_cast<std::size_t>(indexPath.row);
  const auto& names = viewModel->photosTaskArr;
  cell->studyTitleLbl->setText(row < names.size() ? names[row] : "");
  // Cells are reused, so the tick left by another row is cleared before the early return below can
  // leave it showing.
  cell->checkBoxView->setHidden(true);
  // Three quarters of a turn, 270 degrees.
  cell->arrowFrwdImg->setTransform(platform::CGAffineTransform::rotation(3 * std::numbers::pi / 2));
  cell->contentsView->layer()->borderWidth = 0;
  // Until a first reply arrives the rows show their names only, as completion can't be judged yet.
  if (!viewModel->resp) return cell;
  const bool complete = viewModel->isSectionComplete(indexPath.row);
  // Tick and arrow exclude each other: a complete section shows the tick, an open one the arrow.
  cell->checkBoxView->setHidden(!complete);
  cell->arrowFrwdImg->setHidden(complete);
  return cell;
}

void PhotographViewController::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  // Without a reply each section would look incomplete, so taps are ignored until one has arrived.
  if (!viewModel->resp) return;
  const int row = indexPath.row;
  // Sections open in order. Tapping row 3 with only section 0 complete finds 1 as the first gap,
  // and the message names it as Section 2, because participants count from 1.
  if (const auto earlier = viewModel->firstIncompleteBefore(row)) {
    return showAlert("", "Please complete the Section " + std::to_string(*earlier + 1) + " review to proceed further",
                     "OK");
  }
  // A complete section opens for review; an incomplete one, including one with some views already
  // stored, goes to the capture screen.
  if (viewModel->isSectionComplete(row)) return openSectionReview(row);
  openSection(std::to_string(row));
}

platform::CGFloat PhotographViewController::heightForRowAt(platform::UITableView&, platform::IndexPath) {
  return platform::UITableView::automaticDimension;
}

void PhotographViewController::updateSectionFlags() {
  if (!res) return;
  // A section counts only with all four of its own views; nothing carries over between sections.
  for (int section = 0; section < kPhotographSectionCount; ++section) {
    // Flags are only ever set here, so a section once found complete stays so even if a later
    // reply lacks one of its views.
    if (viewModel->isSectionComplete(section)) sectionCompleted[static_cast<std::size_t>(section)] = true;
  }
  for (bool completed : sectionCompleted) {
    // One missing flag is enough to stop: with {true, true, true, false, false} the loop returns
    // at the fourth and the button is left as it was.
    if (!completed) return;
  }
  nextBtn->setHidden(false);
  nextBtn->setTitle("Submit", platform::UIControlStateNormal);
}

// Takes the row as text and looks for the index that prints the same, so "2" selects "Lower Body".
// Text that matches no index still opens the capture screen, with its selectedPhotoGraph left
// unchanged.
void PhotographViewController::openSection(const std::optional<std::string>& rowText) {
  hideLoader(view());
  if (!rowText || rowText->empty()) return;
  std::optional<std::string> section;
  const auto& names = photographSectionNames();
  for (std::size_t row = 0; row < names.size(); ++row) {
    if (*rowText == std::to_string(row)) section = names[row];
  }
  // The setup function below captures these locals by reference, so it must run before openSection
  // returns.
  const auto reply = res;
  const bool flare = isFlare;
  const bool healthy = isUserHealthy;
  const std::string task = taskID;
  pushScene<FullBodyViewController>(*this, "Photograph", "FullBodyViewController",
                                    [&](FullBodyViewController& capture) {
                                      capture.res = reply;
                                      capture.isFlare = flare;
                                      capture.taskID = task;
                                      capture.ishealthy = healthy;
                                      if (section) capture.selectedPhotoGraph = *section;
                                    });
}

void PhotographViewController::openSectionReview(int section) {
  if (!res) return;
  // These pointers lead into res, so res must not be replaced before the lists are copied into the
  // review screen below.
  const auto lists = sectionViewLists(*res, section);
  if (!lists) return;
  const auto reply = res;
  const bool flare = isFlare;
  const std::string task = taskID;
  // The close-ups are reviewed by body region, which leads on to the scalp questions and the
  // head-area estimate, so those stay reachable from the hub.
  if (section == kCloseUpSection) {
    return pushScene<CloseUpReviewViewController>(*this, "Photograph", "CloseUpReviewViewController",
                                                  [&](CloseUpReviewViewController& review) {
                                                    review.isFlare = flare;
                                                    review.taskID = task;
                                                  });
  }
  pushScene<FullBodyReviewViewController>(
      *this, "Photograph", "FullBodyReviewViewController", [&](FullBodyReviewViewController& review) {
        review.bodyType = section;
        review.isFlare = flare;
        review.taskID = task;
        review.responcePhotos = reply;
        // Pairs each image list of the review screen with the stored list of the same part: front,
        // left, right, back. The values are copied, and a view with no list becomes an empty one.
        for (auto [list, stored] : {std::pair{&review.fullBodyFrontImg, (*lists)[0]},
                                    {&review.fullBodyLeftImg, (*lists)[1]},
                                    {&review.fullBodyRightImg, (*lists)[2]},
                                    {&review.fullBodyBackImg, (*lists)[3]}}) {
          *list = stored->value_or(std::vector<Optional>{});
        }
      });
}

void PhotographViewController::nextBtnAction() {
  // A participant who left after the last photograph comes back to the scalp questions and the
  // estimate before the task is done.
  if (viewModel->awaitsEstimate()) return pushScalpQuestions(*this, res, isFlare, taskID);
  // The alert's action can run after this screen is gone, so it holds the screen weakly and goes
  // home only if it still exists.
  std::weak_ptr<PhotographViewController> weak = sharedAs<PhotographViewController>();
  showAlertWithAction("", "Photograph module is completed", "OK", [weak] {
    if (auto self = weak.lock()) self->goToHome();
  });
}

void PhotographViewController::notificationBtnAction() { pushScene(*this, "Main", "NotificationsViewController"); }

void PhotographViewController::backBtnAction() { goToHome(); }

void PhotographViewController::instructBtnAction() { pushScene(*this, "PhotosView", "InstructionSetupViewController"); }

void PhotographViewController::goToHome() { returnToScene(*this, "Main", "HomeViewController"); }

}  // namespace app
