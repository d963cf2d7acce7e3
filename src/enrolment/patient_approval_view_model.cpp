#include "src/enrolment/patient_approval_view_model.h"

#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"

namespace app {

void PatientApprovalViewModel::getApproval(ApprovalCompletion completion) const {
  Router router;
  router.requestData(WebApiType::GetApproval(),
                     [completion](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
                       DataViewModel::decodeApproval(
                           body, response, failure,
                           [completion](std::optional<ApprovalDataModel> reply, std::optional<FailureModel> envelope,
                                        std::optional<std::string> errorText) {
                             bool answered = false;
                             relayApprovalReply(reply, envelope, errorText,
                                                [&answered, &completion](std::optional<std::string> message,
                                                                         std::optional<ApprovalDataClass> approval) {
                                                  answered = true;
                                                  completion(std::move(message), std::move(approval));
                                                });
                             if (!answered) completion(std::string(reply_texts::unexpectedReply), std::nullopt);
                           });
                     });
}

void PatientApprovalViewModel::relayApprovalReply(const std::optional<ApprovalDataModel>& reply,
                                                  const std::optional<FailureModel>& failure,
                                                  const std::optional<std::string>& errorText,
                                                  const ApprovalCompletion& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(*errorText, std::nullopt);
  if (reply) return completion(std::nullopt, reply->data);
}

}  // namespace app
