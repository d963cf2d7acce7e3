#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/time_zone.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/view_controller.h"

namespace platform {

class TimeZonePickerViewController;

// Told which zone the user chose; it dismisses the picker itself.
class TimeZonePickerDelegate {
 public:
  virtual ~TimeZonePickerDelegate() = default;
  virtual void didPickTimeZone(TimeZonePickerViewController& picker, const TimeZone& zone) = 0;
};

// The phone's time-zone picker package: every zone ICU knows, by identifier, filtered as the
// user types into its search field; a tapped row is the choice, and Cancel in its navigation bar
// closes it without one.
class TimeZonePickerViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
 public:
  // The picker's screen, already inside a navigation controller, ready to be presented.
  static std::shared_ptr<UINavigationController> makePicker(std::weak_ptr<TimeZonePickerDelegate> delegate);

  void loadView() override;
  void viewDidLoad() override;

  // Keeps the zones whose identifier holds the text, ignoring case and reading "_" as a blank.
  void filter(const std::string& text);
  const std::vector<std::string>& shownIdentifiers() const { return shown_; }
  // Closes the picker; the delegate is not told.
  void cancel();

  int numberOfRowsInSection(UITableView& table, int section) override;
  std::shared_ptr<UITableViewCell> cellForRowAt(UITableView& table, IndexPath indexPath) override;
  void didSelectRowAt(UITableView& table, IndexPath indexPath) override;

  std::weak_ptr<TimeZonePickerDelegate> delegate;
  std::shared_ptr<UITextField> searchField;
  std::shared_ptr<UITableView> zoneTable;

 private:
  std::vector<std::string> all_;
  std::vector<std::string> shown_;
};

}  // namespace platform
