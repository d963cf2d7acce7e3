#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/graphics/image.h"
#include "src/network/http_task.h"
#include "src/network/records/forgot_pass_model.h"

namespace app {

// What the new-ticket form checks and sends.
struct TicketFormRules {
  // The alert title for a form that cannot be sent; none when it can. Blanks count as text.
  static std::optional<std::string> validationAlert(const std::string& title, const std::string& description);
  // Base64 of the photograph's JPEG at quality 1.0; the empty text without one.
  static std::string attachmentText(const std::shared_ptr<platform::UIImage>& photo);
  // The CreateNewTicket body.
  static TextParameters body(const std::string& title, const std::string& description, const std::string& attachment) {
    return {{"description", description}, {"title", title}, {"attachment", attachment}};
  }
  // The confirmation for a stored ticket, or the back end's refusal.
  struct Outcome {
    bool saved;
    std::string title;
  };
  static Outcome outcome(const ForgotPassModel& reply);
  // What the attachment row shows. A new ticket offers a photograph, and once one is picked
  // offers to change it; a filed ticket shows its photograph, if it has one, without the button.
  struct AttachmentRow {
    bool buttonShown;
    std::string buttonTitle;
    bool captionShown;
    bool pictureShown;
    bool operator==(const AttachmentRow&) const = default;
  };
  static AttachmentRow attachmentRow(bool filed, bool hasPhotograph);
};

inline constexpr const char* ticketReceivedTitle =
    "Thank you, we have received your ticket. We aim to provide a response within 7 business days.";
inline constexpr const char* uploadPhotographTitle = "Upload a photograph";
inline constexpr const char* changePhotographTitle = "Change the photograph";
inline constexpr const char* ticketNotSavedTitle = "Your ticket could not be saved. Please try again.";

}  // namespace app
