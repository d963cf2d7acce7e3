#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/controls/switch.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/view_controller.h"

namespace testing_support {

// A small screen for driving the hosts and the screen driver: a greeting label, a name field, a
// button that pushes a second screen, a button that asks through an alert, a reminders switch, a
// period segment and a table of three rows. What a participant does is written to `journal`.
class TestSceneController : public platform::UIViewController,
                            public platform::UITableViewDataSource,
                            public platform::UITableViewDelegate,
                            public platform::UITextFieldDelegate {
 public:
  void viewDidLoad() override;

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  bool shouldChangeCharactersIn(platform::UITextField& field, platform::NSRange range,
                                const std::string& replacement) override;

  std::shared_ptr<platform::UILabel> greeting;
  std::shared_ptr<platform::UITextField> nameField;
  std::shared_ptr<platform::UIButton> nextButton;
  std::shared_ptr<platform::UIButton> askButton;
  std::shared_ptr<platform::UISwitch> reminders;
  std::shared_ptr<platform::UISegmentedControl> period;
  std::shared_ptr<platform::UITableView> rows;
  std::vector<std::string> journal;
};

// The second screen, pushed by "Next".
class TestDetailController : public platform::UIViewController {
 public:
  explicit TestDetailController(std::string name) : name_(std::move(name)) {}
  void viewDidLoad() override;

 private:
  std::string name_;
};

// The test scene in a navigation controller, as the app's screens are shown.
std::shared_ptr<platform::UINavigationController> makeTestScene();
// Registers it as the initial scene of the "Main" storyboard, which the hosts launch.
void registerTestScene();

}  // namespace testing_support
