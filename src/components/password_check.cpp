/*
 * Finds out whether an address and a password sign in by sending the sign-in request and sorting
 * its reply into yes, no or undecided. Sending and reading are separate steps: passwordCheckStart
 * wraps the route from signInRoute, and decodePasswordCheck lets DataViewModel decode the reply
 * before judging it.
 */
#include "src/components/password_check.h"

#include "src/base/session_store.h"
#include "src/components/medicine_filter.h"
#include "src/network/data_view_model.h"

namespace app {

namespace {

// The sign-in's own words for credentials it does not take, whole: other words that name them (a
// wait after too many tries) tell nothing of the password.
bool refusesTheCredentials(const std::string& words) {
  // Lowercased and compared whole: "Bad Credentials" matches, "Bad credentials, wait" does not and
  // so leaves the check undecided.
  const std::string lower = lowercased(words);
  return lower == "bad credentials" || lower == "user not found";
}

}  // namespace

WebApiType signInRoute(const std::string& email, const std::string& password) {
  return WebApiType::UserAuthentication(
      {{"email", email}, {"password", password}, {"deviceId", Stored::fcmToken.valueOr("")}});
}

RequestStart passwordCheckStart(const std::string& email, const std::string& password) {
  return routerStart(signInRoute(email, password), RouterSend::jsonWithoutErrorData);
}

void decodePasswordCheck(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                         const ModelCallback<PasswordCheck>& callback) {
  DataViewModel::decodeLogin(body, response, failure,
                             [callback](std::optional<SuccessModel> model, std::optional<FailureModel> envelope,
                                        std::optional<std::string> text) {
                               if (envelope) {
                                 if (refusesTheCredentials(envelope->error.message)) {
                                   // A present PasswordCheck with signsIn still false is a
                                   // definite no; an absent one means the read failed.
                                   return callback(PasswordCheck{}, std::nullopt, std::nullopt);
                                 }
                                 return callback(std::nullopt, std::nullopt, envelope->error.message);
                               }
                               // A success without a token proves neither yes nor no, so it fails
                               // the read instead of counting as a refusal.
                               if (!model || !model->data.authToken) {
                                 return callback(std::nullopt, std::nullopt, text.value_or("No Data found"));
                               }
                               callback(PasswordCheck{true, model->data}, std::nullopt, std::nullopt);
                             });
}

}  // namespace app
