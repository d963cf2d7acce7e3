/*
 * Shows a searchable table of time zone identifiers inside a navigation controller. Loading the
 * view builds the field and the table; viewDidLoad then fills the full and the shown list and
 * connects both controls to this controller. Each edit recomputes the shown list from the full one
 * and reloads the table, whose rows index into the shown list. A tapped row is turned back into a
 * zone for the delegate.
 */
#include "platform/ui/packages/time_zone_picker.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/label.h"

namespace platform {

namespace {

constexpr const char* cellIdentifier = "TimeZoneCell";

// Applied to both the typed text and the identifier, so "new york" finds "America/New_York" and a
// typed "_" matches as well. Taking each byte as unsigned char keeps std::tolower defined for
// bytes above 127.
std::string searchable(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c == '_' ? ' ' : static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// The picker keeps only a weak reference to the delegate, so the caller must keep the delegate
// alive until the choice is made.
std::shared_ptr<UINavigationController> TimeZonePickerViewController::makePicker(
    std::weak_ptr<TimeZonePickerDelegate> delegate) {
  auto picker = std::make_shared<TimeZonePickerViewController>();
  picker->delegate = std::move(delegate);
  picker->setTitle("Time Zone");
  // Closing without a choice leaves the earlier one as it was: the delegate hears nothing.
  std::weak_ptr<TimeZonePickerViewController> weak = picker;
  // The button belongs to the picker's own navigation item, so its handler holds the picker weakly
  // to avoid a cycle.
  picker->navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(
      std::optional<std::string>("Cancel"), UIBarButtonItem::Style::plain, [weak](UIBarButtonItem&) {
        if (auto self = weak.lock()) self->cancel();
      }));
  return UINavigationController::withRoot(picker);
}

void TimeZonePickerViewController::loadView() {
  auto root = std::make_shared<UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::white());
  setView(root);
  searchField = std::make_shared<UITextField>(CGRect{16, 100, 358, 40});
  searchField->setPlaceholder("Search");
  searchField->setText("");
  searchField->setAccessibilityIdentifier("timeZoneSearchField");
  searchField->layer()->borderWidth = 0.5;
  searchField->layer()->borderColor = UIColor::lightGray();
  searchField->layer()->cornerRadius = 6;
  zoneTable = std::make_shared<UITableView>(CGRect{0, 150, 390, 694});
  zoneTable->setAccessibilityIdentifier("timeZoneTable");
  root->addSubview(searchField);
  root->addSubview(zoneTable);
}

void TimeZonePickerViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  all_ = TimeZone::knownTimeZoneIdentifiers();
  // Starts unfiltered, so the first reload lists every identifier.
  shown_ = all_;
  zoneTable->registerClass<UITableViewCell>(cellIdentifier);
  zoneTable->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedAs<TimeZonePickerViewController>()));
  zoneTable->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedAs<TimeZonePickerViewController>()));
  // The controller owns the field and the field holds the handler, so this reference is weak too.
  std::weak_ptr<TimeZonePickerViewController> weak = sharedAs<TimeZonePickerViewController>();
  searchField->addTarget(
      this,
      [weak](UIControl&) {
        if (auto self = weak.lock()) self->filter(self->searchField->text().value_or(""));
      },
      UIControlEventEditingChanged);
  zoneTable->reloadData();
}

void TimeZonePickerViewController::filter(const std::string& text) {
  const std::string wanted = searchable(text);
  shown_.clear();
  // Searching the full list rather than the last result lets rows come back when the user deletes
  // a character. Empty text is found at position 0 of every identifier, so it shows them all.
  std::copy_if(all_.begin(), all_.end(), std::back_inserter(shown_),
               [&](const std::string& identifier) { return searchable(identifier).find(wanted) != std::string::npos; });
  // Before loadView there is no table to reload.
  if (zoneTable) zoneTable->reloadData();
}

int TimeZonePickerViewController::numberOfRowsInSection(UITableView&, int) { return static_cast<int>(shown_.size()); }

std::shared_ptr<UITableViewCell> TimeZonePickerViewController::cellForRowAt(UITableView& table, IndexPath indexPath) {
  auto cell = table.dequeueReusableCell(cellIdentifier, indexPath);
  if (cell && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < shown_.size()) {
    cell->textLabel()->setText(shown_[static_cast<std::size_t>(indexPath.row)]);
  }
  return cell;
}

void TimeZonePickerViewController::cancel() {
  // makePicker wraps the picker in a navigation controller, so that controller is the one to
  // dismiss; the other branch serves a picker shown on its own.
  if (auto navigation = navigationController()) {
    navigation->dismiss(true);
  } else {
    dismiss(true);
  }
}

void TimeZonePickerViewController::didSelectRowAt(UITableView&, IndexPath indexPath) {
  // The row is checked against the shown list, the same one the cells are filled from, since its
  // length changes with the filter.
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= shown_.size()) return;
  auto zone = TimeZone::withIdentifier(shown_[static_cast<std::size_t>(indexPath.row)]);
  auto listener = delegate.lock();
  // An identifier that yields no zone, or a delegate that is gone, makes the tap do nothing. The
  // picker is not closed here.
  if (zone && listener) listener->didPickTimeZone(*this, *zone);
}

}  // namespace platform
