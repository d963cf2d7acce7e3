/*
 * Reduces the possible results of a schedule call to a single completion call carrying either a
 * message or a model: a failure wins over an error text, and both win over a model.
 */
#include "src/account/notification_setting_view_model.h"

namespace app {

void NotificationSettingViewModel::relayScheduleReply(std::optional<NotificationTimeDataModel> model,
                                                      std::optional<FailureModel> failure,
                                                      std::optional<std::string> errorText,
                                                      const Completion& completion) const {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(errorText, std::nullopt);
  if (model) return completion(std::nullopt, model);
  completion(std::string("Something went wrong, please try again."), std::nullopt);
}

}  // namespace app
