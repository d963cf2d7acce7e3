#include "src/messages/ticket_form_rules.h"

#include "platform/security/base64.h"

namespace app {

std::optional<std::string> TicketFormRules::validationAlert(const std::string& title, const std::string& description) {
  if (title.empty()) return "Please enter Title";
  if (description.empty()) return "Please enter Description";
  return std::nullopt;
}

std::string TicketFormRules::attachmentText(const std::shared_ptr<platform::UIImage>& photo) {
  if (!photo) return "";
  const auto jpeg = photo->jpegData(1.0);
  return jpeg.empty() ? "" : platform::base64Encode(jpeg);
}

TicketFormRules::Outcome TicketFormRules::outcome(const ForgotPassModel& reply) {
  if (reply.data.isSuccess) return {true, ticketReceivedTitle};
  return {false, reply.data.responseMessage.empty() ? ticketNotSavedTitle : reply.data.responseMessage};
}

}  // namespace app
