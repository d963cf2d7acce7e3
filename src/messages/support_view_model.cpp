#include "src/messages/support_view_model.h"

#include <algorithm>
#include <cctype>

#include "src/messages/notification_texts.h"

namespace app {

const SupportModel* SupportViewModel::ticketAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= ticketsListData.size()) return nullptr;
  return &ticketsListData[static_cast<std::size_t>(row)];
}

std::string ticketListAlertTitle(const std::string& errorText) {
  std::string text = errorText;
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"timed out", "network", "internet", "could not connect"}) {
    if (text.find(word) != std::string::npos) return notificationAlertTitle(errorText);
  }
  return "Please login again";
}

}  // namespace app
