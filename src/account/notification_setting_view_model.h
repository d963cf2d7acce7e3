#pragma once

#include <functional>
#include <optional>
#include <string>

#include "src/network/records/notification_time_data_model.h"
#include "src/network/records/failure_model.h"

namespace app {

// Hands the schedule screen one outcome of a load or a save.
class NotificationSettingViewModel {
 public:
  using Completion = std::function<void(std::optional<std::string>, std::optional<NotificationTimeDataModel>)>;

  // The envelope's message first, then the error text, then the model; a decoder that found
  // nothing at all is reported as "Something went wrong, please try again.".
  void relayScheduleReply(std::optional<NotificationTimeDataModel> model, std::optional<FailureModel> failure,
                          std::optional<std::string> errorText, const Completion& completion) const;
};

}  // namespace app
