#pragma once

#include <array>
#include <memory>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/base/task_launch.h"
#include "src/photographs/full_body_view_model.h"
#include "src/network/records/photograph_data_model.h"
#include "src/photographs/photograph_sections.h"
#include "src/photographs/photograph_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

class StateReads;

// The photograph task's hub: lists the five sections, reloads the stored photographs on every
// appearance, opens a section's capture screen, and offers Submit once every section is complete.
class PhotographViewController : public BaseViewController,
                                 public TaskLaunchTarget,
                                 public platform::UITableViewDataSource,
                                 public platform::UITableViewDelegate,
                                 public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void prepareForTask(const TaskLaunchValues& values) override;

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  void nextBtnAction();
  void notificationBtnAction();
  void backBtnAction();
  void instructBtnAction();

  std::shared_ptr<platform::UITableView> photographTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UILabel> introLbl;
  std::shared_ptr<platform::UIButton> nextBtn;
  std::shared_ptr<platform::UIButton> instructBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<PhotographViewModel> viewModel = std::make_shared<PhotographViewModel>();
  std::shared_ptr<FullBodyViewModel> viewModel1 = std::make_shared<FullBodyViewModel>();
  std::optional<PhotographModel> res;
  bool isFlare = false;
  // The task the hub was opened for; its estimate names it.
  std::string taskID;
  // Section 1 (full body) ... 5 (close-ups) found complete; they never go back to false.
  std::array<bool, kPhotographSectionCount> sectionCompleted{};
  bool isUserHealthy = false;

 private:
  void setupUI();
  void setupTableView();
  void loadPhotographs();
  // The stored photographs' outcome: an alert for a text, the sections otherwise.
  void handlePhotographsReply(const std::optional<std::string>& errorText, std::optional<PhotographModel> model,
                              PhotographViewController& screen);
  std::function<void(std::optional<std::string>, std::optional<PhotographModel>)> photographsReplyHandler();
  // Each appearance reads the stored photographs again; only the latest read's reply is shown.
  std::shared_ptr<StateReads> photographReads;
  void showPhotographs(PhotographModel model);
  void openSection(const std::optional<std::string>& rowText);
  void openSectionReview(int section);
  void updateSectionFlags();
  void goToHome();
};

}  // namespace app
