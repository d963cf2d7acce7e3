#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/network/records/approval_data_model.h"
#include "src/network/records/failure_model.h"

namespace app {

// The participant's status in the chosen study, as the waiting screen asks for it.
class PatientApprovalViewModel {
 public:
  // (message, approval data): one of the two.
  using ApprovalCompletion = std::function<void(std::optional<std::string>, std::optional<ApprovalDataClass>)>;

  // Sends the status request through the road on behalf of `screen` (its loader, its life) and
  // calls back once. A reply the relay passes on as nothing at all reaches the completion as the
  // unexpected-reply text.
  void getApproval(const std::shared_ptr<platform::UIViewController>& screen, ApprovalCompletion completion) const;

  // Reduces the decoder's three results to the pair the screen reads, calling the completion at
  // most once, before it returns: the envelope's message wins over an error text, which wins
  // over the reply's data; with none of the three nothing is called.
  static void relayApprovalReply(const std::optional<ApprovalDataModel>& reply,
                                 const std::optional<FailureModel>& failure,
                                 const std::optional<std::string>& errorText, const ApprovalCompletion& completion);
};

}  // namespace app
