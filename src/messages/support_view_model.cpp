#include "src/messages/support_view_model.h"

#include <algorithm>
#include <cctype>

#include "src/base/error_alert_title.h"
#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/messages/notification_texts.h"
#include "src/network/data_view_model.h"

namespace app {

const SupportModel* SupportViewModel::ticketAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= ticketsListData.size()) return nullptr;
  return &ticketsListData[static_cast<std::size_t>(row)];
}

void SupportViewModel::fetchTickets(const std::shared_ptr<platform::UIViewController>& screen, Completion completion) {
  const auto userId = storedUserId();
  if (!userId) return;
  std::weak_ptr<SupportViewModel> weak = weak_from_this();
  requestForScreen<platform::UIViewController, SupportDataModel>(
      screen,
      [userId = *userId](const ModelCallback<SupportDataModel>& callback) {
        Router router;
        DataViewModel::fetchTicketList(userId, callback, router);
      },
      [weak, completion](platform::UIViewController&, SupportDataModel model) {
        if (auto self = weak.lock()) self->ticketsListData = std::move(model.data);
        completion(std::nullopt);
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) {
        completion(failure.empty ? std::nullopt : std::optional(failure.text));
      },
      {.offlineTitle = std::nullopt});
}

std::string ticketListAlertTitle(const std::string& errorText) {
  std::string text = errorText;
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"timed out", "network", "internet", "could not connect"}) {
    if (text.find(word) != std::string::npos) return alertTitleForError(errorText, ErrorTitleList::network);
  }
  return "Please login again";
}

}  // namespace app
