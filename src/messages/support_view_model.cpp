#include "src/messages/support_view_model.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/foundation/run_loop.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/session_store.h"
#include "src/messages/notification_texts.h"
#include "src/network/data_view_model.h"
#include "src/network/router.h"

namespace app {

using platform::CGRect;

namespace {
// Shown when no participant id is stored, so nothing can be asked for.
constexpr const char* missingParticipantText = "Your participant id is missing. Please sign in again.";
}  // namespace

SupportTableViewCell::SupportTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      contentsView(std::make_shared<platform::UIView>(CGRect{12, 6, 366, 76})),
      fwdArrowImg(std::make_shared<platform::UILabel>(CGRect{330, 24, 24, 28})),
      descLbl(std::make_shared<platform::UILabel>(CGRect{12, 40, 306, 30})),
      titleLbl(std::make_shared<platform::UILabel>(CGRect{12, 8, 306, 28})) {
  setFrame(CGRect{0, 0, 390, 88});
  setBackgroundColor(platform::UIColor::clear());
  contentsView->setBackgroundColor(platform::UIColor::white());
  contentsView->layer()->cornerRadius = 8;
  titleLbl->setFont(screenFont("Roboto-Medium", 16));
  titleLbl->setTextColor(appNavy());
  descLbl->setFont(screenFont("Roboto-Regular", 14));
  descLbl->setTextColor(appNavy());
  fwdArrowImg->setText(">");
  fwdArrowImg->setTextColor(appNavy());
  contentsView->addSubview(titleLbl);
  contentsView->addSubview(descLbl);
  contentsView->addSubview(fwdArrowImg);
  contentView()->addSubview(contentsView);
}

void SupportViewModel::fetchTickets(Completion completion) {
  const auto userId = storedUserId();
  if (!userId) {
    platform::RunLoop::main().post([completion] { completion(std::string(missingParticipantText)); });
    return;
  }
  std::weak_ptr<SupportViewModel> weak = weak_from_this();
  Router router;
  DataViewModel::fetchTicketList(
      *userId,
      [weak, completion](std::optional<SupportDataModel> model, std::optional<FailureModel> envelope,
                         std::optional<std::string> errorText) {
        auto self = weak.lock();
        if (!self) return;
        if (envelope) return completion(envelope->error.message);
        if (errorText) return completion(errorText);
        if (model) self->ticketsListData = model->data;
        completion(std::nullopt);
      },
      router);
}

int SupportViewModel::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(ticketsListData.size());
}

std::shared_ptr<platform::UITableViewCell> SupportViewModel::cellForRowAt(platform::UITableView& table,
                                                                          platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<SupportTableViewCell>(SupportTableViewCell::reuseIdentifier, indexPath);
  if (!cell || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= ticketsListData.size()) return cell;
  const auto& ticket = ticketsListData[static_cast<std::size_t>(indexPath.row)];
  cell->titleLbl->setText(ticket.title);
  cell->descLbl->setText(ticket.description);
  return cell;
}

platform::CGFloat SupportViewModel::heightForRowAt(platform::UITableView&, platform::IndexPath) { return 88; }

void SupportViewModel::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= ticketsListData.size()) return;
  reloadScreen(ticketsListData[static_cast<std::size_t>(indexPath.row)]);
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
