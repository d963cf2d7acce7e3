#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/tables/table_view_cell.h"
#include "src/network/records/support_data_model.h"

namespace app {

// A filed ticket's row: its title and description, and the arrow.
class SupportTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "SupportTableViewCell";
  SupportTableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  std::shared_ptr<platform::UIView> contentsView;
  std::shared_ptr<platform::UILabel> fwdArrowImg;
  std::shared_ptr<platform::UILabel> descLbl;
  std::shared_ptr<platform::UILabel> titleLbl;
};

// The participant's support tickets: the list's data source and delegate.
class SupportViewModel : public platform::UITableViewDataSource,
                         public platform::UITableViewDelegate,
                         public std::enable_shared_from_this<SupportViewModel> {
 public:
  using Completion = std::function<void(const std::optional<std::string>& errorText)>;

  // Loads the tickets of the stored user; without a stored whole-number user id it reports the
  // missing id at once, so the list's indicator goes.
  void fetchTickets(Completion completion);

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  std::function<void(const std::optional<SupportModel>&)> reloadScreen = [](const std::optional<SupportModel>&) {};
  std::vector<SupportModel> ticketsListData;
};

// The alert title of a failed ticket-list load: the network texts for a network failure,
// "Please login again" for any other.
std::string ticketListAlertTitle(const std::string& errorText);

}  // namespace app
