#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/view_controller.h"

namespace app {

// The two verification channels the participant can pick from.
class ReceiveVerificationCodeViewModel {
 public:
  ReceiveVerificationCodeViewModel();

  int rowCount() const { return static_cast<int>(titleItem.size()); }
  // "email" for the first row, "sms" for the second, the empty text for any other.
  static std::string channelForRow(int row);
  // Tells the screen which channel was picked.
  void selectRow(int row) const { reloadScreen(channelForRow(row)); }

  // (error text, the reply's isSuccess). A refusal comes with the back end's reason and false.
  using SendCompletion = std::function<void(std::optional<std::string>, std::optional<bool>)>;
  // Asks for a code by `channel` through the road on behalf of `screen` (its loader, its life;
  // offline, it says so and sends nothing).
  void sendVerificationCode(const std::shared_ptr<platform::UIViewController>& screen, const std::string& channel,
                            SendCompletion completion) const;

  // Called with "email", "sms", or the empty text for any other row.
  std::function<void(const std::optional<std::string>&)> reloadScreen = [](const std::optional<std::string>&) {};
  const std::vector<std::string> titleItem = {"Email code to", "Text message to"};
  // The stored address and number, filled by the screen; empty when either is unknown.
  std::vector<std::string> descItem;
  const std::vector<std::shared_ptr<platform::UIImage>> cellImg;
};

}  // namespace app
