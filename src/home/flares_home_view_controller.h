#pragma once

#include "src/home/flares_home_view_model.h"
#include "src/home/home_view_controller.h"

namespace app {

// The second form of the home screen: the same header and task list with Pending and Completed
// only, back on Pending at every appearance, due dates on the rows, and no chat badge, flare list
// or medical-history question.
class FlaresHomeViewController : public HomeViewController {
 public:
  FlaresHomeViewController() {
    viewModel = std::make_shared<FlaresHomeViewModel>();
    healthDataService.reset();
  }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void setupHomeHeader() override;
  void runEntryGate(const TaskListModel& reply) override;
  void observeUnreadChat() override {}
  // "YES" asks the health store itself, for six types to read and none to write.
  void requestHealthAuthorization() override;

 protected:
  bool showsFlareSegment() const override { return false; }
};

}  // namespace app
