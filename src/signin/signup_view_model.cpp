#include "src/signin/signup_view_model.h"

#include <map>
#include <set>
#include <utility>

#include "src/base/account_names.h"
#include "src/base/session_store.h"
#include "src/components/medicine_filter.h"
#include "src/components/password_check.h"
#include "src/components/read_back.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/signin/login_view_model.h"
#include "src/signin/name_format.h"
#include "src/signin/stored_session.h"

namespace app {

namespace {

// A registration is named by its call and its address.
constexpr std::string_view registrationCall = "qir/registerUser";

std::string textIn(const Parameters& body, const char* key) {
  const auto member = body.find(key);
  return member != body.end() && member->is_string() ? member->get<std::string>() : std::string();
}

// The addresses whose registration this program saw made (its reply, or a sign-in that found it):
// an account that signs in with one of them later is that one, and tells nothing of a registration
// sent since.
std::set<std::string>& registeredHere() {
  static std::set<std::string> addresses;
  return addresses;
}

// The password each registration in doubt last went out with, in this program's memory only: a
// registration corrected on the form is held, if at all, with the one that went.
std::map<std::string, std::string>& passwordSent() {
  static std::map<std::string, std::string> passwords;
  return passwords;
}

void sendRegistration(const std::shared_ptr<platform::UIViewController>& screen, const Parameters& body,
                      const std::shared_ptr<SubmissionKey>& registration, const SignupViewModel::Completion& completion) {
  passwordSent().insert_or_assign(lowercased(textIn(body, "email")), textIn(body, "password"));
  requestForScreen<platform::UIViewController, SignupSuccessModel>(
      screen,
      routerStart(WebApiType::UserRegister(body).withIdempotencyKey(registration->key()),
                  RouterSend::jsonWithoutErrorData),
      &SignupViewModel::decodeRegistration,
      [completion, email = textIn(body, "email")](platform::UIViewController&, const SignupSuccessModel&) {
        registeredHere().insert(lowercased(email));
        passwordSent().erase(lowercased(email));
        completion({});
      },
      // No reply, or an accepted one that brought no session: the account may have been made.
      [completion, wasInDoubt = registration->isInDoubt()](platform::UIViewController&, const RequestFailure& failure) {
        if (failure.transport || failure.text == reply_texts::unexpectedReply) return completion({.inDoubt = true});
        completion({.failure = failure,
                    .earlierSignUpMayHaveMadeIt = wasInDoubt && failure.stated && failure.code == refusedAsTooLate});
      },
      {.offlineTitle = "Please Connect to Internet!", .submission = registration});
}

}  // namespace

void SignupViewModel::signUp(const std::shared_ptr<platform::UIViewController>& screen, const Parameters& body,
                             Completion completion) {
  const std::string email = textIn(body, "email");
  const auto registration = registrationKey(email);
  if (!registration->isInDoubt()) return sendRegistration(screen, body, registration, completion);
  const bool registeredBefore = registeredHere().contains(lowercased(email));
  const std::string typed = textIn(body, "password");
  const auto sent = passwordSent().find(lowercased(email));
  // The password the registration went out with, where the form holds another now.
  const std::optional<std::string> firstPassword =
      sent != passwordSent().end() && sent->second != typed ? std::optional(sent->second) : std::nullopt;
  auto found = std::make_shared<std::optional<LoginDataClass>>();
  const auto signsIn = [found, registeredBefore](platform::UIViewController&, const PasswordCheck& check) {
    if (check.signsIn && !registeredBefore) *found = check.account;
    return HeldThere{.recordHeld = found->has_value()};
  };
  const auto held = [found, body, email, completion](bool withFirstPassword) {
    registeredHere().insert(lowercased(email));
    passwordSent().erase(lowercased(email));
    // The sign-in's session is the new participant's, as the registration's reply's would have been.
    LoginViewModel::handleLoginResponse(SuccessModel{**found}, std::nullopt, std::nullopt, [](auto, auto, auto) {});
    completion({.asFirstGiven = withFirstPassword || !holdsTheDetails(**found, body),
                .firstPassword = withFirstPassword});
  };
  const auto send = [weak = std::weak_ptr<platform::UIViewController>(screen), body, registration, completion] {
    sendRegistration(weak.lock(), body, registration, completion);
  };
  const auto unread = [completion](platform::UIViewController&) { completion({.inDoubt = true}); };
  askBeforeSending<platform::UIViewController, PasswordCheck>(
      screen, registration, {.read = passwordCheckStart(email, typed), .decode = &decodePasswordCheck, .shows = signsIn},
      [weak = std::weak_ptr<platform::UIViewController>(screen), email, firstPassword, registration, signsIn, held,
       send, unread](platform::UIViewController&) {
        if (!firstPassword) return send();
        // No call changes a registration: held with the password it went out with, that one signs in.
        askBeforeSending<platform::UIViewController, PasswordCheck>(
            weak.lock(), registration,
            {.read = passwordCheckStart(email, *firstPassword), .decode = &decodePasswordCheck, .shows = signsIn},
            [send](platform::UIViewController&) { send(); }, [held](platform::UIViewController&) { held(true); },
            unread);
      },
      [held](platform::UIViewController&) { held(false); }, unread);
}

bool holdsTheDetails(const LoginDataClass& account, const Parameters& body) {
  const auto same = [&body](const std::optional<std::string>& held, const char* key) {
    return !held || *held == textIn(body, key);
  };
  return same(account.firstName, "firstName") && same(account.lastName, "lastName") &&
         same(account.dateOfBirth, "dateOfBirth") && same(account.phoneNumber, "phone");
}

std::shared_ptr<SubmissionKey> registrationKey(std::string email) {
  // The back end holds one account an address, whatever the case of its letters (ASCII's, as its
  // store compares them).
  return ThingKeys::of({registrationCall, lowercased(std::move(email))});
}

void registrationSettledBySignIn(const std::string& email) {
  const std::string address = lowercased(email);
  const UnsentThing registration("registration details", std::nullopt, SendOutcome::saved, true);
  if (!ThingKeys::settledElsewhere({registrationCall, address}, registration.isSaved(), true)) return;
  registeredHere().insert(address);
  passwordSent().erase(address);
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
