#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"
#include "src/network/records/support_data_model.h"

namespace app {

// The participant's support tickets, as the last reply listed them.
class SupportViewModel : public std::enable_shared_from_this<SupportViewModel> {
 public:
  using Completion = std::function<void(const std::optional<std::string>& errorText)>;

  // Asks for the stored participant's tickets on behalf of `screen` (its loader, its life). A list
  // replaces `ticketsListData`; an error text leaves it and is passed on; a reply with nothing in
  // it completes quietly. Without a stored participant nothing is sent.
  void fetchTickets(const std::shared_ptr<platform::UIViewController>& screen, Completion completion);

  // None past the end of the list.
  const SupportModel* ticketAt(int row) const;

  std::vector<SupportModel> ticketsListData;
};

// The alert title of a failed ticket-list load: the network texts for a network failure,
// "Please login again" for any other.
std::string ticketListAlertTitle(const std::string& errorText);

}  // namespace app
