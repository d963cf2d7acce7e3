#include "src/messages/ticket_form_rules.h"

#include "src/base/jpeg_base64.h"

namespace app {

std::optional<std::string> TicketFormRules::validationAlert(const std::string& title, const std::string& description) {
  if (title.empty()) return "Please enter Title";
  if (description.empty()) return "Please enter Description";
  return std::nullopt;
}

std::string TicketFormRules::attachmentText(const std::shared_ptr<platform::UIImage>& photo) {
  return photo ? jpegBase64(*photo).value_or("") : "";
}

TicketFormRules::Outcome TicketFormRules::outcome(const ForgotPassModel& reply) {
  if (reply.data.isSuccess) return {true, ticketReceivedTitle};
  return {false, reply.data.responseMessage.empty() ? ticketNotSavedTitle : reply.data.responseMessage};
}

TicketFormRules::AttachmentRow TicketFormRules::attachmentRow(bool filed, bool hasPhotograph) {
  if (filed) return {false, "", hasPhotograph, hasPhotograph};
  return {true, hasPhotograph ? changePhotographTitle : uploadPhotographTitle, true, hasPhotograph};
}

}  // namespace app
