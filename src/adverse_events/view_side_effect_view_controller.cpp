/*
 * Shows one adverse event as a two-row table under a titled header. loadView builds the views,
 * then viewDidLoad sets the title and colours and connects the table to this same object as data
 * source and delegate. The cells read selectedSideEffect at the moment the table asks for them, so
 * it has to be set before the rows load; a later change shows only once the rows are asked for
 * again.
 */
#include "src/adverse_events/view_side_effect_view_controller.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/nib.h"
#include "src/adverse_events/view_side_effect_table_view_cell.h"
#include "src/base/palette.h"
#include "src/components/screen_header.h"

namespace app {

using platform::CGRect;

void ViewSideEffectViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  ScreenHeader header = makeScreenHeader("", "viewtitle", HeaderBell::none);
  // The header is made with an empty title; the label is kept because setUpView writes the text
  // into it.
  viewtitle = header.title;
  viewtitle->setFrame(CGRect{84, 44, 290, 52});
  backBtn = header.backButton;
  adverseEventTableView = std::make_shared<platform::UITableView>(CGRect{24, 120, 342, 400});
  adverseEventTableView->setAccessibilityIdentifier("adverseEventTableView");
  adverseEventTableView->setBackgroundColor(platform::UIColor::clear());
  root->addSubview(header.view);
  root->addSubview(adverseEventTableView);
  backBtn->addTarget(sharedAs<ViewSideEffectViewController>(), &ViewSideEffectViewController::backAction,
                     platform::UIControlEventTouchUpInside);
}

void ViewSideEffectViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  setUpView();
  setUpTableView();
}

void ViewSideEffectViewController::setUpView() {
  viewtitle->setText("View Resolved Adverse Event Details");
  // The screen may be shown outside a tab bar controller, in which case there is no bar to bring
  // back.
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(false);
  view()->setBackgroundColor(appOffWhite());
}

void ViewSideEffectViewController::setUpTableView() {
  // cellForRowAt dequeues by this same identifier, so the registration has to be in place before
  // the table asks for its first row.
  adverseEventTableView->registerNib(platform::UINib::named(ViewSideEffectTableViewCell::nibName),
                                     ViewSideEffectTableViewCell::reuseIdentifier);
  adverseEventTableView->rowHeight = 88;
  auto self = sharedAs<ViewSideEffectViewController>();
  // The object reaches the table through two different base classes, so each cast picks the
  // interface that the setter takes.
  adverseEventTableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(self));
  adverseEventTableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(self));
}

void ViewSideEffectViewController::backAction() {
  // Without a navigation controller the tap does nothing.
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

// The count goes with the branches in cellForRowAt, where row 0 is the description and every other
// row the resolved state. A third row would need a branch of its own there.
int ViewSideEffectViewController::numberOfRowsInSection(platform::UITableView&, int) { return 2; }

std::shared_ptr<platform::UITableViewCell> ViewSideEffectViewController::cellForRowAt(platform::UITableView& table,
                                                                                      platform::IndexPath indexPath) {
  auto cell =
      table.dequeueReusableCell<ViewSideEffectTableViewCell>(ViewSideEffectTableViewCell::reuseIdentifier, indexPath);
  // A plain cell keeps the result non-null when no cell of the expected type comes back.
  if (!cell) return std::make_shared<platform::UITableViewCell>();
  if (indexPath.row == 0) {
    cell->questionTitle->setText("Description");
    // Without an event or a description the answer is set to no text rather than skipped, so a
    // reused cell does not keep its former answer.
    cell->questionAnswer->setText(selectedSideEffect ? selectedSideEffect->description : std::nullopt);
  } else {
    // Exactly "Ongoing" reads as not resolved; the list's grouping ignores letter case.
    const bool ongoing = selectedSideEffect && selectedSideEffect->isResolved == "Ongoing";
    cell->questionTitle->setText("Resolved");
    cell->questionAnswer->setText(ongoing ? "No" : "Yes");
  }
  return cell;
}

}  // namespace app
