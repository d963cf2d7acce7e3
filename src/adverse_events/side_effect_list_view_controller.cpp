/*
 * Shows the participant's adverse events in a table and opens the screens that report, update,
 * follow up or view them. Each appearance sets up the views, fetches the events and binds the row
 * buttons; the reply then either fills the table or leaves the empty label. A row button comes
 * back through the table source to a method here, which finds the event in the view model's groups
 * and pushes the next screen with it. The flag isFromSideMenu, set by most of these methods, keeps
 * the list on the navigation stack when it disappears.
 */
#include "src/adverse_events/side_effect_list_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/nib.h"
#include "src/adverse_events/add_side_effect_view_controller.h"
#include "src/adverse_events/add_view_edit_side_effect_view_controller.h"
#include "src/adverse_events/side_effect_table_view_cell.h"
#include "src/adverse_events/view_side_effect_view_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/base/styling.h"
#include "src/app/participant_header.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

constexpr const char* kTutorialText =
    "An adverse event means any unexpected medical occurrence or symptom associated with the use of the study "
    "intervention in humans, whether or not considered study related.";

}  // namespace

void SideEffectListViewController::loadView() {
  HeaderScreen top = makeHeaderScreen("Your adverse events");
  setView(top.root);
  sideMenuBtn = top.sideMenuBtn;
  notificationBtn = top.notificationBtn;
  imageShadowView = top.header.imageShadowView;
  userImageView = top.header.userImageView;
  usernameLbl = top.header.usernameLbl;
  welcomeLbl = top.header.welcomeLbl;
  // Goes first into the root below, so the title, buttons and table that overlap it are drawn in
  // front.
  bodyView = std::make_shared<platform::UIView>(CGRect{0, 168, 390, 676});
  titleLbl = makeLabel(CGRect{24, 184, 220, 32}, "Adverse Events", "titleLbl");
  tutorialEventBtn = makeButton(CGRect{262, 180, 44, 44}, "?", "tutorialEventBtn");
  addEventBtn = makeButton(CGRect{318, 180, 44, 44}, "+", "addEventBtn");
  sideEffectTableView = std::make_shared<platform::UITableView>(CGRect{24, 236, 342, 580});
  sideEffectTableView->setAccessibilityIdentifier("sideEffectTableView");
  sideEffectTableView->setBackgroundColor(UIColor::clear());
  noDataFoundLbl = makeEmptyStateLabel("No adverse events to show");
  // The element type is spelled out because the views have different pointer types, from which no
  // common list type could be deduced.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           bodyView, titleLbl, tutorialEventBtn, addEventBtn, sideEffectTableView, noDataFoundLbl}) {
    top.root->addSubview(child);
  }
  titleLbl->setFont(screenFont("Roboto-Bold", 22));
  titleLbl->setTextColor(appNavy());
  for (const auto& button : {tutorialEventBtn, addEventBtn})
    button->titleLabel()->setFont(screenFont("Roboto-Bold", 24));
  auto self = sharedAs<SideEffectListViewController>();
  sideMenuBtn->addTarget(self, &SideEffectListViewController::menuAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &SideEffectListViewController::notificationAction,
                             platform::UIControlEventTouchUpInside);
  addEventBtn->addTarget(self, &SideEffectListViewController::addSideEffectAction,
                         platform::UIControlEventTouchUpInside);
  tutorialEventBtn->addTarget(self, &SideEffectListViewController::tutorialAction,
                              platform::UIControlEventTouchUpInside);
}

// Runs again on return from a pushed screen, so a report just changed there is fetched anew.
// setUpView goes first: it connects the table to its source before a reply can reload it.
void SideEffectListViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setUpView();
  loadSideEffects();
  bindRowActions();
}

void SideEffectListViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // A screen presented over the list does not count as leaving, so the list stays on the stack
  // beneath it.
  if (isCoveredByPresentation()) return;
  // The methods that push a questionnaire or the notifications set isFromSideMenu first, and the
  // list then stays. When isTabBarItemSelected is set too, the flag no longer holds it and the
  // check on the top controller decides.
  if (isFromSideMenu && !isTabBarItemSelected) return;
  // Only the list itself leaves: a screen it has just opened stays.
  auto navigation = navigationController();
  if (navigation && navigation->topViewController().get() == this) navigation->popViewController(true);
}

void SideEffectListViewController::didSelectSideMenuItem(const std::optional<std::string>& row) {
  // Passes the row on unchanged; the list adds no handling of its own.
  BaseViewController::didSelectSideMenuItem(row);
}

void SideEffectListViewController::setUpView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(false);
  bodyView->setBackgroundColor(appOffWhite());
  // Hidden until the reply decides, so the empty text does not show while the events are still
  // being fetched.
  noDataFoundLbl->setHidden(true);
  for (const auto& button : {addEventBtn, tutorialEventBtn}) {
    // Half the width as corner radius makes the buttons round: 44 / 2 = 22.
    styleButton(*button, static_cast<int>(button->frame().width()) / 2, appCyan(), UIColor::white());
  }
  sideEffectTableView->rowHeight = 60;
  sideEffectTableView->setDataSource(tableSource);
  sideEffectTableView->setDelegate(tableSource);
  // Registered under the nib's own name, which is therefore the identifier the cells must be
  // dequeued with.
  sideEffectTableView->registerNib(platform::UINib::named(SideEffectTableViewCell::nibName),
                                   SideEffectTableViewCell::nibName);
  applyParticipantHeader({imageShadowView, userImageView, usernameLbl, welcomeLbl}, 20);
}

void SideEffectListViewController::loadSideEffects() {
  // The reply may come after the list has gone; the weak pointer lets it be dropped then instead
  // of keeping the screen alive.
  std::weak_ptr<SideEffectListViewController> weak = sharedAs<SideEffectListViewController>();
  viewModel->fetchSideEffects(sharedAs<platform::UIViewController>(), [weak](const auto& errorText, const auto&) {
    auto self = weak.lock();
    if (!self) return;
    if (errorText) return self->sideEffectsFailed(*errorText);
    self->showSideEffects();
  });
}

// Failures are not shown: the list just reads as empty.
void SideEffectListViewController::sideEffectsFailed(const std::string& error) {
  platform::Log::debug("Adverse event list not loaded: " + error);
  noDataFoundLbl->setHidden(false);
  // Hiding the table also takes away rows drawn by an earlier, successful load.
  sideEffectTableView->setHidden(true);
}

// Shows either the table or the empty label, so a reply with events also undoes what a failed load
// hid.
void SideEffectListViewController::showSideEffects() {
  const bool shown = !viewModel->allSideEffectsArray.empty();
  noDataFoundLbl->setHidden(shown);
  sideEffectTableView->setHidden(!shown);
  if (!shown) return;
  // The groups must be rebuilt before the reload, because the table source draws from the same
  // view model and the row methods below look events up in these groups.
  viewModel->groupSideEffects();
  sideEffectTableView->reloadData();
}

// Connects the table source's row buttons to the methods below. The controller owns the table
// source, so a strong pointer in these handlers would form a cycle and neither would be freed.
void SideEffectListViewController::bindRowActions() {
  std::weak_ptr<SideEffectListViewController> weak = sharedAs<SideEffectListViewController>();
  tableSource->viewSideEffect = [weak](platform::UIButton& button) {
    if (auto self = weak.lock()) self->openOngoingSideEffect(button);
  };
  tableSource->editSideEffect = [weak](platform::UIButton& button) {
    if (auto self = weak.lock()) self->openSideEffectUpdate(button);
  };
  tableSource->followUpSideEffect = [weak](platform::UIButton& button) {
    if (auto self = weak.lock()) self->openSideEffectFollowUp(button);
  };
  tableSource->viewResolvedSideEffect = [weak](platform::UIButton& button) {
    if (auto self = weak.lock()) self->openResolvedSideEffect(button);
  };
  tableSource->resumeSideEffect = [weak](platform::UIButton& button) {
    if (auto self = weak.lock()) self->resumeReport(button);
  };
}

// Finds the row from the button's place on screen: it climbs the superviews to the enclosing cell
// and asks the table for that cell's index path. The other row methods read the row from the
// button's tag instead.
void SideEffectListViewController::openOngoingSideEffect(platform::UIButton& button) {
  std::shared_ptr<platform::UIView> view = button.superview();
  while (view && !std::dynamic_pointer_cast<platform::UITableViewCell>(view)) view = view->superview();
  auto cell = std::dynamic_pointer_cast<platform::UITableViewCell>(view);
  if (!cell) return platform::Log::debug("button is not contained in a table view cell");
  const auto indexPath = sideEffectTableView->indexPathFor(*cell);
  if (!indexPath) return platform::Log::debug("failed to get index path for cell containing button");
  const auto row = static_cast<std::size_t>(indexPath->row);
  // The groups may have been rebuilt since the row was drawn, so the row is checked against the
  // present size before it is used.
  if (row >= viewModel->ongoingNotThisWeekSideEffects.size()) return;
  const SideEffectData entry = viewModel->ongoingNotThisWeekSideEffects[row];
  // The entry is captured by reference, so the setup function has to run before this method
  // returns.
  pushScene<AddViewEditSideEffectViewController>(
      *this, "SideEffect", "AddViewEditSideEffectViewController",
      [&entry](AddViewEditSideEffectViewController& form) { form.setViewingMode(entry); });
}

void SideEffectListViewController::openSideEffectUpdate(platform::UIButton& button) {
  // The tag must hold the row within the ongoing group. A negative tag becomes a huge unsigned
  // number and is turned away by the bounds check.
  const auto row = static_cast<std::size_t>(button.tag());
  if (row >= viewModel->ongoingNotThisWeekSideEffects.size()) return;
  const std::int64_t eventId = viewModel->ongoingNotThisWeekSideEffects[row].adverseEventId.value_or(0);
  // Set before the push, because viewDidDisappear reads it once the new screen covers the list.
  isFromSideMenu = true;
  pushScene<AddSideEffectViewController>(*this, "SideEffect", "AddSideEffectViewController",
                                         [eventId](AddSideEffectViewController& questionnaire) {
                                           // The update mark is a text because the questionnaire
                                           // sends it as it stands in the request body; isFollowup
                                           // is false, since a follow-up's body leaves the mark
                                           // out.
                                           questionnaire.rules.update = "true";
                                           questionnaire.rules.isFollowup = false;
                                           questionnaire.rules.adverseEventId = eventId;
                                         });
}

void SideEffectListViewController::openSideEffectFollowUp(platform::UIButton& button) {
  const auto row = static_cast<std::size_t>(button.tag());
  if (row >= viewModel->ongoingNotThisWeekSideEffects.size()) return;
  // An event without an id is opened as 0, which the questionnaire treats as having no id yet.
  const std::int64_t eventId = viewModel->ongoingNotThisWeekSideEffects[row].adverseEventId.value_or(0);
  isFromSideMenu = true;
  pushScene<AddSideEffectViewController>(*this, "SideEffect", "AddSideEffectViewController",
                                         [eventId](AddSideEffectViewController& questionnaire) {
                                           // Selects the follow-up questions and answers in the
                                           // replies. The id has to be given here, since a
                                           // follow-up does not take it from them.
                                           questionnaire.rules.isFollowup = true;
                                           questionnaire.rules.adverseEventId = eventId;
                                         });
}

void SideEffectListViewController::openResolvedSideEffect(platform::UIButton& button) {
  const auto row = static_cast<std::size_t>(button.tag());
  // This tag counts within the resolved group, not within the whole table's events.
  if (row >= viewModel->resolvedSideEffects.size()) return;
  const SideEffectData entry = viewModel->resolvedSideEffects[row];
  isFromSideMenu = true;
  pushScene<ViewSideEffectViewController>(
      *this, "SideEffect", "ViewSideEffectViewController",
      [&entry](ViewSideEffectViewController& view) { view.selectedSideEffect = entry; });
}

// A report whose questionnaire is not done (a step's reply was lost): the back end takes it up
// where it stands.
void SideEffectListViewController::resumeReport(platform::UIButton& button) {
  const auto row = static_cast<std::size_t>(button.tag());
  if (row >= viewModel->notYetReportedSideEffects.size()) return;
  const std::int64_t eventId = viewModel->notYetReportedSideEffects[row].adverseEventId.value_or(0);
  isFromSideMenu = true;
  pushScene<AddSideEffectViewController>(*this, "SideEffect", "AddSideEffectViewController",
                                         [eventId](AddSideEffectViewController& questionnaire) {
                                           // Only the id is set: neither an update nor a follow-up
                                           // is asked for, so the report goes on as an ordinary
                                           // one.
                                           questionnaire.rules.adverseEventId = eventId;
                                         });
}

void SideEffectListViewController::menuAction() {
  presentSideMenu(*this,
                  std::static_pointer_cast<SideBarViewControllerDelegate>(sharedAs<SideEffectListViewController>()));
}

void SideEffectListViewController::notificationAction() {
  isFromSideMenu = true;
  pushScene(*this, "Main", "NotificationsViewController");
}

void SideEffectListViewController::addSideEffectAction() {
  isFromSideMenu = true;
  // No rules are set, so the questionnaire starts without an event id, as a new report.
  pushScene(*this, "SideEffect", "AddSideEffectViewController");
}

void SideEffectListViewController::tutorialAction() { showAlert("Adverse Event", kTutorialText, "OK"); }

}  // namespace app
