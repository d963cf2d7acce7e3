#pragma once

#include <functional>
#include <optional>
#include <string>

#include "src/network/records/failure_model.h"
#include "src/network/records/notification_time_data_model.h"

namespace app {

// Stands between the schedule calls' decoder and the schedule screen.
class NotificationSettingViewModel {
 public:
  using Completion = std::function<void(std::optional<std::string>, std::optional<NotificationTimeDataModel>)>;

  // The envelope's message, else the error text, else the model; with none of them nothing is
  // called.
  static void relayScheduleReply(const std::optional<NotificationTimeDataModel>& reply,
                                 const std::optional<FailureModel>& failure,
                                 const std::optional<std::string>& errorText, const Completion& completion) {
    if (failure) return completion(failure->error.message, std::nullopt);
    if (errorText) return completion(errorText, std::nullopt);
    if (reply) completion(std::nullopt, reply);
  }
};

}  // namespace app
