#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/components/settings_view_model.h"
#include "src/app/base_view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's own screening answers, numbered, read-only; "PHOTOS" opens the screening
// photographs that came with them.
class ProfileQuestViewController : public BaseViewController,
                                   public platform::UITableViewDataSource,
                                   public platform::UITableViewDelegate,
                                   public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void setUpView();
  void fetchScreeningData();
  // The review's outcome: an alert for a text, the answers otherwise.
  void handleScreeningDataReply(const std::optional<std::string>& errorText,
                                const std::optional<std::vector<ScreeningAccountModel>>& list);
  SettingsViewModel::ScreeningCompletion screeningReplyHandler();
  void backBtnAction();
  void notificationBtnAction();
  void goToPhotosBtnAction();

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  std::shared_ptr<platform::UITableView> quesTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UIButton> goToPhotosBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  SettingsViewModel viewModel;
  // The answered questions, then the entry that carries the photographs.
  std::vector<ScreeningAccountModel> profileQuesArr;

 private:
  void setUpTable();
  // The answered question of a row; none past the listed rows.
  const ScreeningAccountModel* answeredEntry(int row) const;
};

}  // namespace app
