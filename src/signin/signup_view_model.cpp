#include "src/signin/signup_view_model.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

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

// What a sign-in with the address finds of an account a registration in doubt may have made, trying
// `passwords` in turn: the index of the one that signed in (`found` then holds the account as the
// sign-in read it), or none where none did. A sign-in that cannot tell runs `unread`.
// An account that signs in with an address this program saw registered before is that one, and
// tells nothing of the registration since.
void signInWithEach(const std::shared_ptr<platform::UIViewController>& screen, std::string email,
                    std::vector<std::string> passwords, std::shared_ptr<std::optional<LoginDataClass>> found,
                    std::function<void(platform::UIViewController&, std::optional<std::size_t>)> told,
                    std::function<void(platform::UIViewController&)> unread, std::size_t tried = 0) {
  if (tried == passwords.size()) {
    if (screen) told(*screen, std::nullopt);
    return;
  }
  const bool registeredBefore = registeredHere().contains(lowercased(email));
  const auto signsIn = [found, registeredBefore](platform::UIViewController&, const PasswordCheck& check) {
    if (check.signsIn && !registeredBefore) *found = check.account;
    return HeldThere{.recordHeld = found->has_value()};
  };
  const std::string password = passwords[tried];
  readBackBeforeLost<platform::UIViewController, PasswordCheck>(
      screen, {.read = passwordCheckStart(email, password), .decode = &decodePasswordCheck, .shows = signsIn},
      [weak = std::weak_ptr<platform::UIViewController>(screen), email, passwords, found, told, unread,
       tried](platform::UIViewController& alive, ReadBack outcome) {
        if (outcome == ReadBack::stored) return told(alive, tried);
        if (outcome != ReadBack::absent) return unread(alive);
        signInWithEach(weak.lock(), email, passwords, found, told, unread, tried + 1);
      });
}

// The account a registration in doubt made, found by a sign-in: the sign-in's session is the new
// participant's, as the registration's reply's would have been.
void takeTheAccountFound(const LoginDataClass& account, const Parameters& body, bool withFirstPassword,
                         const SignupViewModel::Completion& completion) {
  const std::string address = lowercased(textIn(body, "email"));
  registeredHere().insert(address);
  passwordSent().erase(address);
  LoginViewModel::handleLoginResponse(SuccessModel{account}, std::nullopt, std::nullopt, [](auto, auto, auto) {});
  completion({.asFirstGiven = withFirstPassword || !holdsTheDetails(account, body), .firstPassword = withFirstPassword});
}

// The passwords that may sign in to an account a registration of the address in doubt made: the one
// typed now, then the one it went out with where this program knows it and it is another.
std::vector<std::string> passwordsToTry(const std::string& typed, const std::optional<std::string>& sentBefore) {
  std::vector<std::string> passwords{typed};
  if (sentBefore && *sentBefore != typed) passwords.push_back(*sentBefore);
  return passwords;
}

void sendRegistration(const std::shared_ptr<platform::UIViewController>& screen, const Parameters& body,
                      const std::shared_ptr<SubmissionKey>& registration, std::optional<std::string> sentBefore,
                      const SignupViewModel::Completion& completion) {
  passwordSent().insert_or_assign(lowercased(textIn(body, "email")), textIn(body, "password"));
  // Refused as an address with an account while the registration was in doubt: the earlier one may
  // have reached the back end since the sign-in before this send found nothing (late on its way),
  // so a sign-in with its passwords tells whose the account is.
  const auto refusedWhileInDoubt = [weak = std::weak_ptr<platform::UIViewController>(screen), body, sentBefore,
                                    completion](const RequestFailure& failure) {
    auto found = std::make_shared<std::optional<LoginDataClass>>();
    const std::vector<std::string> passwords = passwordsToTry(textIn(body, "password"), sentBefore);
    signInWithEach(
        weak.lock(), textIn(body, "email"), passwords, found,
        [found, body, failure, completion, sentBefore](platform::UIViewController&, std::optional<std::size_t> which) {
          if (which) return takeTheAccountFound(**found, body, *which > 0, completion);
          // Neither signs in: the earlier registration made it only where its password is not known.
          completion({.failure = failure, .earlierSignUpMayHaveMadeIt = !sentBefore});
        },
        [failure, completion](platform::UIViewController&) {
          completion({.failure = failure, .earlierSignUpMayHaveMadeIt = true});
        });
  };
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
      [completion, refusedWhileInDoubt, wasInDoubt = registration->isInDoubt()](platform::UIViewController&,
                                                                                 const RequestFailure& failure) {
        if (failure.transport || failure.text == reply_texts::unexpectedReply) return completion({.inDoubt = true});
        if (wasInDoubt && failure.stated && failure.code == refusedAsTooLate) return refusedWhileInDoubt(failure);
        completion({.failure = failure});
      },
      {.offlineTitle = "Please Connect to Internet!", .submission = registration});
}

}  // namespace

void SignupViewModel::signUp(const std::shared_ptr<platform::UIViewController>& screen, const Parameters& body,
                             Completion completion) {
  const std::string email = textIn(body, "email");
  const auto registration = registrationKey(email);
  const auto sent = passwordSent().find(lowercased(email));
  const std::optional<std::string> sentBefore =
      sent != passwordSent().end() ? std::optional(sent->second) : std::nullopt;
  if (!registration->isInDoubt()) return sendRegistration(screen, body, registration, sentBefore, completion);
  // No call changes a registration: held with the password it went out with, that one signs in.
  auto found = std::make_shared<std::optional<LoginDataClass>>();
  signInWithEach(
      screen, email, passwordsToTry(textIn(body, "password"), sentBefore), found,
      [weak = std::weak_ptr<platform::UIViewController>(screen), found, body, registration, sentBefore,
       completion](platform::UIViewController&, std::optional<std::size_t> which) {
        if (!which) return sendRegistration(weak.lock(), body, registration, sentBefore, completion);
        registration->succeeded();
        takeTheAccountFound(**found, body, *which > 0, completion);
      },
      [completion](platform::UIViewController&) { completion({.inDoubt = true}); });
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
  return ThingKeys::ofNoParticipant({registrationCall, lowercased(std::move(email))});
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
