#pragma once

#include <string>
#include <vector>

#include "src/network/records/support_data_model.h"

namespace app {

// The participant's support tickets, as the last reply listed them.
class SupportViewModel {
 public:
  // None past the end of the list.
  const SupportModel* ticketAt(int row) const;

  std::vector<SupportModel> ticketsListData;
};

// The alert title of a failed ticket-list load: the network texts for a network failure,
// "Please login again" for any other.
std::string ticketListAlertTitle(const std::string& errorText);

}  // namespace app
