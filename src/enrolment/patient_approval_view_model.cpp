/*
 * Asks for the participant's approval status and hands the outcome to one completion. getApproval
 * sends the request for a screen, and both of its outcomes go through relayApprovalReply, which
 * leaves the choice between message and data to relayTextOrData.
 */
#include "src/enrolment/patient_approval_view_model.h"

#include "src/components/screen_request.h"
#include "src/network/relay_text_or_data.h"
#include "src/network/data_view_model.h"

namespace app {

void PatientApprovalViewModel::getApproval(const std::shared_ptr<platform::UIViewController>& screen,
                                           ApprovalCompletion completion) const {
  requestForScreen<platform::UIViewController, ApprovalDataModel>(
      screen, WebApiType::GetApproval(), &DataViewModel::decodeApproval,
      [completion](platform::UIViewController&, const ApprovalDataModel& reply) {
        relayApprovalReply(reply, std::nullopt, std::nullopt, completion);
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) {
        // A failed request travels in the error text's place; the envelope's place stays empty on
        // both paths, so here the completion gets either this text or what the reply holds.
        relayApprovalReply(std::nullopt, std::nullopt, failure.text, completion);
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

void PatientApprovalViewModel::relayApprovalReply(const std::optional<ApprovalDataModel>& reply,
                                                  const std::optional<FailureModel>& failure,
                                                  const std::optional<std::string>& errorText,
                                                  const ApprovalCompletion& completion) {
  relayTextOrData(reply, failure, errorText, completion);
}

}  // namespace app
