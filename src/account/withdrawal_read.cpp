/*
 * Builds the request that tells whether a withdrawal is held, by sorting the outcome of the study
 * status read. The decoder passes the reply to decodeApproval and turns its result into a
 * WithdrawalStatus or a failure text, and the shows step reports that status as recordHeld.
 */
#include "src/account/withdrawal_read.h"

#include "src/base/sign_in_return.h"
#include "src/components/medicine_filter.h"
#include "src/network/data_view_model.h"
#include "src/network/records/approval_data_model.h"

namespace app {

namespace {

// The session ended, in words that name the withdrawal.
bool endedByTheWithdrawal(const FailureModel& envelope) {
  // Both tests must hold: a session ended with other words does not count as a withdrawal. The
  // message is lowercased first, so "Withdrawn" matches "withdraw" too.
  return envelope.error.code == sessionEndedStatus &&
         lowercased(envelope.error.message).find("withdraw") != std::string::npos;
}

}  // namespace

ReadBackRequest<DeacivateFormViewController, WithdrawalStatus> readOfWithdrawal() {
  return {.read = routerStart(WebApiType::GetApproval(), RouterSend::data),
          .decode = [](const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                       const ModelCallback<WithdrawalStatus>& callback) {
            DataViewModel::decodeApproval(
                body, response, failure,
                [callback](std::optional<ApprovalDataModel> status, std::optional<FailureModel> envelope,
                           std::optional<std::string> text) {
                  if (status) return callback(WithdrawalStatus{false}, std::nullopt, std::nullopt);
                  if (envelope && endedByTheWithdrawal(*envelope)) {
                    return callback(WithdrawalStatus{true}, std::nullopt, std::nullopt);
                  }
                  // The failure goes on as text alone, without its envelope, so the session-ended
                  // code does not reach the callback. With neither envelope nor text, the text is
                  // empty.
                  callback(std::nullopt, std::nullopt, envelope ? envelope->error.message : text.value_or(""));
                });
          },
          .shows = [](DeacivateFormViewController&, const WithdrawalStatus& status) {
            return HeldThere{.recordHeld = status.withdrawn};
          }};
}

}  // namespace app
