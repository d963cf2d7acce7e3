#include "src/signin/signup_view_model.h"

#include <utility>

#include "src/base/account_names.h"
#include "src/base/session_store.h"
#include "src/components/medicine_filter.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/signin/name_format.h"
#include "src/signin/stored_session.h"

namespace app {

void SignupViewModel::signUp(const std::shared_ptr<platform::UIViewController>& screen, const Parameters& body,
                             Completion completion) {
  const auto email = body.find("email");
  const bool addressed = email != body.end() && email->is_string();
  const auto registration = registrationKey(addressed ? email->get<std::string>() : std::string());
  requestForScreen<platform::UIViewController, SignupSuccessModel>(
      screen,
      routerStart(WebApiType::UserRegister(body).withIdempotencyKey(registration->key()),
                  RouterSend::jsonWithoutErrorData),
      &SignupViewModel::decodeRegistration,
      [completion](platform::UIViewController&, const SignupSuccessModel& model) { completion(std::nullopt, model); },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure, std::nullopt); },
      {.offlineTitle = "Please Connect to Internet!", .submission = registration});
}

std::shared_ptr<SubmissionKey> registrationKey(std::string email) {
  // The back end holds one account an address, whatever the case of its letters (ASCII's, as its
  // store compares them).
  return ThingKeys::of({"qir/registerUser", lowercased(std::move(email))});
}

void SignupViewModel::decodeRegistration(const ReplyBody& body, const ReplyResponse& response,
                                         const ReplyFailure& failure,
                                         const ModelCallback<SignupSuccessModel>& callback) {
  DataViewModel::decodeSignUp(body, response, failure, [callback](auto model, auto envelope, auto text) {
    handleSignUpResponse(model, envelope, text, callback);
  });
}

void SignupViewModel::handleSignUpResponse(const std::optional<SignupSuccessModel>& model,
                                           const std::optional<FailureModel>& envelope,
                                           const std::optional<std::string>& text,
                                           const ModelCallback<SignupSuccessModel>& callback) {
  if (envelope || text) return callback(std::nullopt, envelope, text);
  const SignupData* data = model ? &model->data : nullptr;
  if (!data || !data->authToken || !data->firstName || !data->lastName || !data->userId || !data->dateOfBirth) {
    return callback(std::nullopt, std::nullopt, std::string(reply_texts::unexpectedReply));
  }
  adoptParticipant(*data->userId);
  SessionStore::setAccessToken(*data->authToken);
  Stored::dateOfBirth.set(*data->dateOfBirth);
  Stored::userName.set(displayName(*data->firstName, *data->lastName));
  storeAccountNames({*data->firstName, *data->lastName});
  Stored::emailID.setOrRemove(data->email);
  Stored::phone.setOrRemove(data->phoneNumber);
  Stored::isNewUser.set(true);
  Stored::userIdNumber.set(*data->userId);
  Stored::studySelected.set(studySelectedText(data->studyId));
  Stored::emailEnabled.setOrRemove(data->emailEnabled);
  Stored::pushEnabled.setOrRemove(data->pushEnabled);
  Stored::studyInviteEnabled.setOrRemove(data->studyInviteEnabled);
  Stored::healthConditions.setOrRemove(data->healthConditions);
  callback(model, std::nullopt, std::nullopt);
}

}  // namespace app
