#include "src/signin/signup_view_model.h"

#include "platform/foundation/user_defaults.h"
#include "src/base/session_store.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"
#include "src/signin/name_format.h"
#include "src/signin/stored_session.h"

namespace app {

void SignupViewModel::signUp(const Parameters& body, Completion completion) {
  Router().requestJSONWithoutErrorData(
      WebApiType::UserRegister(body), [completion = std::move(completion)](auto reply, auto response, auto failure) {
        DataViewModel::decodeSignUp(reply, response, failure, [&completion](auto model, auto failureModel, auto text) {
          handleSignUpResponse(model, failureModel, text, completion);
        });
      });
}

void SignupViewModel::handleSignUpResponse(const std::optional<SignupSuccessModel>& model,
                                           const std::optional<FailureModel>& failure,
                                           const std::optional<std::string>& errorText, const Completion& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(errorText, std::nullopt);
  const SignupData* data = model ? &model->data : nullptr;
  if (!data || !data->authToken || !data->firstName || !data->lastName || !data->userId || !data->dateOfBirth) {
    return completion(std::string(reply_texts::unexpectedReply), std::nullopt);
  }

  auto& defaults = platform::UserDefaults::standard();
  SessionStore::setAccessToken(*data->authToken);
  defaults.set(*data->dateOfBirth, SessionKey::dateOfBirth);
  defaults.set(displayName(*data->firstName, *data->lastName), SessionKey::userName);
  storeOrRemove(data->email, SessionKey::emailID);
  storeOrRemove(data->phoneNumber, SessionKey::phone);
  defaults.set(true, SessionKey::isNewUser);
  defaults.set(*data->userId, SessionKey::userId);
  defaults.set(studySelectedText(data->studyId), SessionKey::studySelected);
  storeOrRemove(data->emailEnabled, SessionKey::emailEnabled);
  storeOrRemove(data->pushEnabled, SessionKey::pushEnabled);
  storeOrRemove(data->studyInviteEnabled, SessionKey::studyInviteEnabled);
  storeOrRemove(data->healthConditions, SessionKey::healthConditions);
  completion(std::nullopt, model);
}

}  // namespace app
