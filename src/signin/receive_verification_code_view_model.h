#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/tables/table_view.h"
#include "src/network/records/sent_otp_model.h"

namespace app {

// The two verification channels as table rows, and the request that sends the code by one.
class ReceiveVerificationCodeViewModel : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
  // (error text, the back end's answer), on the main loop.
  using Completion = std::function<void(std::optional<std::string>, std::optional<SentOTPDataModel>)>;

  ReceiveVerificationCodeViewModel();

  void sendVerificationCode(const std::string& channel, Completion completion);

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  // Called with "email", "sms", or the empty text for any other row.
  std::function<void(const std::optional<std::string>&)> reloadScreen = [](const std::optional<std::string>&) {};
  const std::vector<std::string> titleItem = {"Email code to", "Text message to"};
  // The stored address and number, filled by the screen; empty when either is unknown.
  std::vector<std::string> descItem;
  const std::vector<std::shared_ptr<platform::UIImage>> cellImg;
};

}  // namespace app
