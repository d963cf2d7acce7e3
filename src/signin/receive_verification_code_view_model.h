#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.h"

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

  // Called with "email", "sms", or the empty text for any other row.
  std::function<void(const std::optional<std::string>&)> reloadScreen = [](const std::optional<std::string>&) {};
  const std::vector<std::string> titleItem = {"Email code to", "Text message to"};
  // The stored address and number, filled by the screen; empty when either is unknown.
  std::vector<std::string> descItem;
  const std::vector<std::shared_ptr<platform::UIImage>> cellImg;
};

}  // namespace app
