/*
 * Presents the medicine catalogue under a search field and passes one choice to a listener before
 * popping the screen. `loadMedicines` puts the fetched list into `filter`, and the table takes its
 * rows from `filter.shownList()`, so each change to the filter is followed by a reload that keeps
 * the visible rows and the tapped index in step. Typing goes through `shouldChangeCharactersIn`,
 * which also decides whether the bottom button offers to add the typed name. A tapped row hands
 * over the catalogue name and id, while the Add button hands over the typed text with an empty id.
 */
#include "src/medications/search_med_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/records/search_data_model.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {
constexpr const char* rowIdentifier = "cell";
}  // namespace

void SearchMedViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  auto header = makeScreenHeader("Medicines", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  titleLbl = header.title;
  notificationBtn = header.notificationButton;
  lblHeader = makeLabel(CGRect{24, 112, 342, 24}, "Search for your medicine", "lblHeader");
  lblHeader->setTextColor(appNavy());
  lblHeader->setFont(screenFont("Roboto-Regular", 17));
  viewSearch = std::make_shared<platform::UIView>(CGRect{24, 142, 342, 44});
  viewSearch->setBackgroundColor(UIColor::white());
  setBlackBorder(*viewSearch, 8);
  // Frames here are relative to `viewSearch`: the field ends at 10 + 284 = 294, just short of the
  // cross button, which spans 296 to 336 in a box 342 wide.
  searchTextfield = std::make_shared<platform::UITextField>(CGRect{10, 4, 284, 36});
  searchTextfield->setText("");
  searchTextfield->setPlaceholder("Medicine name");
  searchTextfield->setFont(screenFont("Roboto-Regular", 17));
  searchTextfield->clearButtonMode = platform::UITextFieldViewMode::whileEditing;
  searchTextfield->setAccessibilityIdentifier("searchTextfield");
  // It finds a medicine in the catalogue, or names one the catalogue lacks.
  searchTextfield->traits.returnKeyType = platform::UIReturnKeyType::search;
  imgSearchCross = std::make_shared<platform::UIImageView>(CGRect{300, 10, 24, 24});
  btnSearchCross = makeButton(CGRect{296, 4, 40, 36}, "X", "btnSearchCross");
  btnSearchCross->setTitleColor(appNavy(), platform::UIControlStateNormal);
  viewSearch->addSubview(searchTextfield);
  viewSearch->addSubview(imgSearchCross);
  // Added after the image it overlaps, so the button lies on top and receives the tap.
  viewSearch->addSubview(btnSearchCross);
  searchTableView = std::make_shared<platform::UITableView>(CGRect{24, 196, 342, 540});
  searchTableView->setAccessibilityIdentifier("searchTableView");
  nextBtnOutlt = makeButton(CGRect{24, 756, 342, 52}, "Next", "nextBtnOutlt");
  // The element type is spelled out because the list mixes pointers to different view classes,
  // from which a plain braced list could not deduce one type.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, lblHeader, viewSearch, searchTableView, nextBtnOutlt}) {
    root->addSubview(child);
  }
}

void SearchMedViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  styleButton(*nextBtnOutlt, 26, appCyan(), UIColor::white());
  nextBtnOutlt->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  nextBtnOutlt->setHidden(true);
  searchTableView->estimatedRowHeight = 100;
  // Works together with the unlimited line count set in `cellForRowAt`: a long name wraps and its
  // row grows, with 100 as the estimate until the row is measured.
  searchTableView->rowHeight = platform::UITableView::automaticDimension;
  searchTableView->registerClass<platform::UITableViewCell>(rowIdentifier);
  auto self = sharedAs<SearchMedViewController>();
  searchTableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(self));
  searchTableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(self));
  searchTextfield->delegate = std::static_pointer_cast<platform::UITextFieldDelegate>(self);
  const auto tap = platform::UIControlEventTouchUpInside;
  nextBtnOutlt->addTarget(self, &SearchMedViewController::nextBtnAction, tap);
  btnSearchCross->addTarget(self, &SearchMedViewController::crossBtnAction, tap);
  backBtn->addTarget(self, &SearchMedViewController::backBtnAction, tap);
  notificationBtn->addTarget(self, &SearchMedViewController::notificationBtnAction, tap);
  // Comes after the data source is set, because a successful reply ends in a table reload.
  loadMedicines();
}

void SearchMedViewController::loadMedicines() {
  // The completion holds the screen weakly, so it does not keep it alive and does nothing once it
  // is gone.
  std::weak_ptr<SearchMedViewController> weak = sharedAs<SearchMedViewController>();
  viewModel->fetchMedicines(sharedAs<platform::UIViewController>(), [weak](auto errorText, auto list) {
    auto self = weak.lock();
    if (!self) return;
    if (errorText) return showAlert(*errorText, "", "Retry");
    if (!list || list->empty()) return self->searchTableView->setHidden(true);
    self->filter.medListData = std::move(*list);
    self->searchTableView->setHidden(false);
    self->searchTableView->reloadData();
  });
}

void SearchMedViewController::resetSearch() {
  searchTextfield->resignFirstResponder();
  searchTextfield->setText("");
  filter.reset();
  searchTableView->reloadData();
}

int SearchMedViewController::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(filter.shownList().size());
}

std::shared_ptr<platform::UITableViewCell> SearchMedViewController::cellForRowAt(platform::UITableView& table,
                                                                                 platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell(rowIdentifier, indexPath);
  const auto& shown = filter.shownList();
  // The row is checked against the list as it is now; one outside it gets the dequeued cell with
  // its text untouched.
  if (!cell || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= shown.size()) return cell;
  auto label = cell->textLabel();
  label->setNumberOfLines(0);
  label->setLineBreakMode(platform::NSLineBreakMode::byWordWrapping);
  label->setText(shown[static_cast<std::size_t>(indexPath.row)].drugName);
  return cell;
}

void SearchMedViewController::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  const auto& shown = filter.shownList();
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= shown.size()) return;
  // Copied out of the filter's list, so the name and id stay valid whatever the listener does to
  // that list.
  const SearchData entry = shown[static_cast<std::size_t>(indexPath.row)];
  searchTextfield->setText(entry.drugName);
  // The id travels as decimal text, 12 as "12". Without a listener the choice goes nowhere, yet
  // the screen still closes.
  if (auto listener = delegate.lock()) listener->didSelectMedicine(*this, entry.drugName, std::to_string(entry.medicineID));
  close();
}

bool SearchMedViewController::shouldChangeCharactersIn(platform::UITextField& field, platform::NSRange range,
                                                       const std::string& replacement) {
  const std::string before = field.text().value_or("");
  if (before.empty()) return true;
  // The field asks before it changes, so the filter gets the old text plus the edit: typing "i"
  // after "asp" passes "asp", location 3, length 0 and "i".
  filter.edit(before, range.location, range.length, replacement);
  searchTableView->reloadData();
  showAddButton();
  return true;
}

bool SearchMedViewController::textFieldShouldClear(platform::UITextField&) {
  searchTableView->reloadData();
  return true;
}

bool SearchMedViewController::textFieldShouldReturn(platform::UITextField& field) {
  // Must come before the reload below, which draws whatever list the filter then shows.
  filter.showSearchResult();
  view()->endEditing(true);
  searchTableView->reloadData();
  return field.resignFirstResponder();
}

void SearchMedViewController::showAddButton() {
  // Title and visibility are set from the same answer, since `nextBtnAction` later reads the title
  // to learn whether an add is on offer.
  nextBtnOutlt->setTitle(filter.offersAdd() ? "Add" : "Next", platform::UIControlStateNormal);
  nextBtnOutlt->setHidden(!filter.offersAdd());
}

void SearchMedViewController::nextBtnAction() {
  if (nextBtnOutlt->title(platform::UIControlStateNormal) != "Add") return;
  // The empty id marks a name taken from the field and not from a catalogue row.
  if (auto listener = delegate.lock()) listener->didSelectMedicine(*this, searchTextfield->text().value_or(""), "");
  close();
}

// Reloads as it resets, so the rows shown are the ones a tap hands back.
void SearchMedViewController::crossBtnAction() { resetSearch(); }

void SearchMedViewController::close() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void SearchMedViewController::backBtnAction() { close(); }

std::vector<UnsentThing> SearchMedViewController::unsentThings() const {
  if (!holdsTypedText({searchTextfield})) return {};
  return {{"medicine", searchTextfield->text()}};
}

void SearchMedViewController::notificationBtnAction() {
  // Set before the push, so code that reads the flag while the next screen is being built already
  // sees true.
  isFromSideMenu = true;
  pushScene(*this, "Main", "NotificationsViewController");
}

}  // namespace app
