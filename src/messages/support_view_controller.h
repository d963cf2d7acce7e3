#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/messages/support_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The support tickets the participant filed, loaded on every appearance; a row opens the ticket
// read-only, the add button an empty ticket form.
class SupportViewController : public BaseViewController,
                              public SideBarViewControllerDelegate,
                              public platform::UITableViewDataSource,
                              public platform::UITableViewDelegate,
                              public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  // The add button sits above the safe area's bottom, clear of the tab bar, the list above it.
  void viewDidLayoutSubviews() override;
  void didSelectSideMenuItem(const std::optional<std::string>& row) override;

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  void showTickets();
  void openTicket(const std::optional<SupportModel>& ticket);
  void addNewTicketBtnAction();
  void notificationBtnAction();
  void sideMenuBtnAction();

  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UILabel> usernameLbl;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UILabel> noDataFoundLbl;
  std::shared_ptr<platform::UITableView> tableView;
  std::shared_ptr<platform::UIButton> addEventBtn;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UILabel> welcomeLbl;
  std::shared_ptr<platform::UIButton> sideMenuBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<SupportViewModel> viewModel = std::make_shared<SupportViewModel>();

 private:
  void setUpTicketTable();
  void loadTickets();
  // The ticket list's outcome: an alert for a text, the rows otherwise.
  void handleTicketListReply(const std::optional<std::string>& errorText);
  void setUpSupportView();
};

}  // namespace app
