#include "src/components/screen_request.h"

#include "src/base/unsent_words.h"
#include "platform/ui/view.h"

namespace app {

RequestStart routerStart(WebApiType route, RouterSend send) {
  return [route = std::move(route), send](NetworkRouterCompletion completion) mutable {
    Router router;
    switch (send) {
      case RouterSend::json:
        return router.requestJSON(std::move(route), std::move(completion));
      case RouterSend::jsonPassingErrorData:
        return router.requestJSONPassingErrorData(std::move(route), std::move(completion));
      case RouterSend::jsonWithoutErrorData:
        return router.requestJSONWithoutErrorData(std::move(route), std::move(completion));
      case RouterSend::data:
        return router.requestData(std::move(route), std::move(completion));
    }
  };
}

bool refuseWhenOffline(const std::shared_ptr<platform::UIView>& view, const RequestOptions& options) {
  if (!options.offlineTitle || platform::Reachability::shared().isReachable()) return false;
  if (options.whenOffline) options.whenOffline();
  // Posted, so the alert comes up after the action that asked has returned.
  std::weak_ptr<platform::UIView> weak = view;
  platform::RunLoop::main().post([weak, title = *options.offlineTitle, button = options.offlineButton] {
    auto alive = weak.lock();
    if (!alive) return;
    hideLoader(alive);
    showAlert(title, "", button);
  });
  return true;
}

bool refuseWhenOffline(const std::shared_ptr<platform::UIViewController>& screen, const RequestOptions& options) {
  return refuseWhenOffline(screen->view(), options);
}

namespace {

// The owed words' alert asked last: while it waits for its OK, no other is asked, so no word is
// shown twice; words owed since come after it.
std::optional<std::pair<std::string, std::string>>& owedWordsAsked() {
  static std::optional<std::pair<std::string, std::string>> asked;
  return asked;
}

}  // namespace

void tellOwedWords(const platform::UIViewController& screen) {
  if (!dynamic_cast<const HoldsNoParticipantWords*>(&screen)) return;
  // Under the lock it waits: nothing is told over a screen the participant cannot see.
  const auto view = screen.viewIfLoaded();
  if (!view || !view->window() || shownAlertCover()) return;
  auto& asked = owedWordsAsked();
  std::weak_ptr<const platform::UIViewController> weak =
      std::static_pointer_cast<const platform::UIViewController>(screen.shared_from_this());
  if (asked) {
    if (isAlertAsked(asked->first, asked->second, "OK")) return;
    // Its alert has gone. Answered, its OK's handler was posted as it went and crosses the words
    // out on an earlier turn than this one; dropped unanswered (a sign-out), nothing did. Asked
    // again now, words already answered would come up a second time: they are asked after it.
    asked.reset();
    platform::RunLoop::main().post([weak] {
      if (auto alive = weak.lock()) tellOwedWords(*alive);
    });
    return;
  }
  const std::vector<OwedWords> owed = FormThingKeys::owed();
  if (owed.empty()) return;
  // The first thing's naming is the title; why, and the others whole, are the message.
  std::string message = owed.front().detail;
  for (std::size_t each = 1; each < owed.size(); ++each) message += (message.empty() ? "" : "\n") + owed[each].whole();
  asked.emplace(owed.front().words, message);
  // Crossed out only now: whatever ends the program or the session first leaves them owed.
  showAlertWithAction(owed.front().words, message, "OK", [owed, weak] {
    FormThingKeys::seen(owed);
    owedWordsAsked().reset();
    if (auto alive = weak.lock()) tellOwedWords(*alive);
  });
}

void settleWithoutItsScreen(const std::shared_ptr<SubmissionKey>& submission, bool valueRecordsTheThing,
                            bool accepted, const std::optional<FailureModel>& envelope) {
  if (envelope) return FormThingKeys::repliedWithoutItsScreen(submission, envelope->error.message);
  if (accepted && valueRecordsTheThing) return FormThingKeys::repliedWithoutItsScreen(submission, std::nullopt);
  // No reply it could read, or one only its screen could judge: in doubt, so a read can settle it
  // and tell them, rather than wait for good on a call nobody will answer.
  submission->unanswered();
}

}  // namespace app
