#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/foundation/run_loop.h"
#include "platform/net/reachability.h"
#include "platform/ui/view_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/sign_in_return.h"
#include "src/network/idempotency_key.h"
#include "src/network/reply_callbacks.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"

namespace app {

// The one road by which a screen asks the back end or an outside service for something:
//   reachability -> loader -> send -> decode -> hide loader -> value or failure,
// and the screen hears of it on the main loop only while it lives. Screens never call `Router`
// or the HTTP client themselves. A view that fetches its own content (a cell's picture) takes the
// same road as its owner, usually without the offline alert and the loader.

// Which of the router's sends a catalogue call takes.
enum class RouterSend { json, jsonPassingErrorData, jsonWithoutErrorData, data };

// A failed request as the screen sees it: the text to show, and the status the back end put in
// its error envelope (none when the failure came from the transfer or the decoder).
struct RequestFailure {
  std::string text;
  std::optional<std::int64_t> code = std::nullopt;
  // The transfer itself failed (timeout, offline, refused, dropped): no reply came.
  bool transport = false;
  // The reply brought neither a value nor an error (`text` then says so); some screens go on
  // quietly then.
  bool empty = false;
  // The back end refused the call and said why (its error envelope): `text` is its own reason.
  bool stated = false;
};

// A screen's reads of what the back end holds (a questionnaire's question on screen), counted as
// its requests leave. A reply to a request that left before the screen's latest read is stale: the
// read tells the state, so the reply must tell nothing the state contradicts. Its value is dropped;
// a refusal in the back end's words is still told; a step that was stored, or whose outcome is left
// unknown (no reply, or one that could not be read), reads the state once more, since the read may
// have reached the back end before the step did. A stale read tells nothing: a later read is on its
// way.
class StateReads {
 public:
  explicit StateReads(std::function<void()> readAgain) : readAgain_(std::move(readAgain)) {}
  // A request leaves, a read or a step; its mark tells later whether it has gone stale.
  std::uint64_t leaving(bool isRead) {
    ++sent_;
    if (isRead) latestRead_ = sent_;
    return sent_;
  }
  bool isStale(std::uint64_t mark) const { return mark < latestRead_; }
  void readAgain() const {
    if (readAgain_) readAgain_();
  }

 private:
  std::function<void()> readAgain_;
  std::uint64_t sent_ = 0;
  std::uint64_t latestRead_ = 0;
};

// What the road does around the call.
struct RequestOptions {
  RouterSend send = RouterSend::json;
  // The alert (title, button) when the network is unreachable; nothing is sent then. None sends
  // anyway and lets the transfer's own failure come back.
  std::optional<std::string> offlineTitle = "Please check network connection.";
  std::string offlineButton = "Retry";
  // The loading indicator's label; none where the screen shows its own progress or none.
  std::optional<std::string> loaderLabel = "Loading";
  // Runs at once when the request is refused for want of a network (before the alert).
  std::function<void()> whenOffline = nullptr;
  // The thing the request records: a catalogue call carries its key (a request built by hand puts
  // it on itself). From the moment the request leaves the thing is in doubt, until a reply settles
  // it. A value decoded from the reply ends a submission, so the next Submit records a new thing; a
  // thing named by what it is keeps its key. After a failure the same key goes out again, except
  // after a refusal as too late (409), which ends it.
  std::shared_ptr<SubmissionKey> submission = nullptr;
  // Whether a decoded value settles the submission as recorded. Off where the decoder makes an
  // outcome of every reply, a failed transfer's too: the screen settles the key by what it reads.
  bool valueRecordsTheThing = true;
  // The screen's reads of the state, and whether this request is one of them (see `StateReads`).
  std::shared_ptr<StateReads> stateReads = nullptr;
  bool readsState = false;
};

// A decoding operation of `DataViewModel` (or of an outside service's reply).
template <typename Model>
using ReplyDecoder = std::function<void(const ReplyBody&, const ReplyResponse&, const ReplyFailure&,
                                        const ModelCallback<Model>&)>;
template <typename Model>
using DecodeFunction = void (*)(const ReplyBody&, const ReplyResponse&, const ReplyFailure&,
                                const ModelCallback<Model>&);


template <typename Screen, typename Model>
using ValueHandler = std::type_identity_t<std::function<void(Screen&, Model)>>;
template <typename Screen>
using FailureHandler = std::type_identity_t<std::function<void(Screen&, const RequestFailure&)>>;

// The failure's text as the alert's title, with one button.
template <typename Screen>
FailureHandler<Screen> alertFailure(std::string button = "OK") {
  return [button = std::move(button)](Screen&, const RequestFailure& failure) {
    showAlert(failure.text, "", button);
  };
}

// Starts a catalogue call through the router.
RequestStart routerStart(WebApiType route, RouterSend send);

// True (and the offline alert is on its way) when the network is unreachable. `view` is the view
// the loader would cover.
bool refuseWhenOffline(const std::shared_ptr<platform::UIView>& view, const RequestOptions& options);
bool refuseWhenOffline(const std::shared_ptr<platform::UIViewController>& screen, const RequestOptions& options);

// The view a request's loader covers: a screen's view, or the view that asks.
inline std::shared_ptr<platform::UIView> loaderView(platform::UIViewController& screen) { return screen.view(); }
inline std::shared_ptr<platform::UIView> loaderView(platform::UIView& view) {
  return std::static_pointer_cast<platform::UIView>(view.shared_from_this());
}

// Whether `envelope` answers a call of the signed-in `session` that the session has ended.
inline bool saysSessionEnded(const std::optional<FailureModel>& envelope, const std::optional<std::string>& session) {
  return envelope && session && envelope->error.code == sessionEndedStatus;
}

// The words the phone owes the participant and they have not seen (what reads or late replies
// settled, showed missing or refused; what the program left in doubt when it last ended), told over
// `screen` when it takes nothing of theirs (a list, a menu, home) and is on show past the lock: the
// screen whose read settled them, or the next such screen to appear. A form never tells them: the
// very words given on it are told saved by its Submit. One telling at a time, and each word stays
// owed until the participant taps its OK: a start that ends at the lock, a kill before OK, a
// sign-out and another participant's sign-in leave it owed to its owner.
void tellOwedWords(const platform::UIViewController& screen);

// The reply to a thing that went under `submission` came after the screen that sent it had gone:
// a reason in the back end's words refuses it, a value that records it accepts it, each told to
// its owner when next seen; anything else leaves it in doubt, for a read to settle.
void settleWithoutItsScreen(const std::shared_ptr<SubmissionKey>& submission, bool valueRecordsTheThing,
                            bool accepted, const std::optional<FailureModel>& envelope);

// The completion the road hands a decoder: on the main loop, while the screen lives, it hides the
// loader and passes the model or the failure on. A call of the signed-in `session` answered that
// the session has ended leads to sign-in, whatever screen asked (`endSessionAsTold`); the thing it
// recorded (`submission`) hears first that the back end kept nothing of it, so the notice of what
// was not saved says so.
template <typename Screen, typename Model>
ModelCallback<Model> deliverToScreen(std::weak_ptr<Screen> weak, bool loader, bool transport,
                                     ValueHandler<Screen, Model> onValue, FailureHandler<Screen> onFailure,
                                     std::optional<std::string> session = signedInSession(),
                                     std::shared_ptr<SubmissionKey> submission = nullptr,
                                     bool valueRecordsTheThing = true) {
  return [weak = std::move(weak), loader, transport, onValue = std::move(onValue), onFailure = std::move(onFailure),
          session = std::move(session), submission = std::move(submission), valueRecordsTheThing](
             std::optional<Model> model, std::optional<FailureModel> envelope, std::optional<std::string> text) {
    auto self = weak.lock();
    if (!self) {
      // No screen is left to hear it: the reply is still the thing's, and its owner is told.
      if (submission && submission->isOut()) {
        settleWithoutItsScreen(submission, valueRecordsTheThing, model.has_value() && !text, envelope);
      }
      return;
    }
    // What the reply taught is recorded by the handlers below before the keys it settles leave the
    // kept keys' file: a kill between the two writes leaves the thing in doubt, to be read for.
    const LearntBeforeKeysGo learntFirst;
    if (loader) hideLoader(loaderView(*self));
    if (saysSessionEnded(envelope, session)) {
      if (submission) submission->refused(envelope->error.code);
      return endSessionAsTold(*session, envelope->error.message);
    }
    if (envelope) {
      return onFailure(*self,
                       RequestFailure{.text = envelope->error.message, .code = envelope->error.code, .stated = true});
    }
    if (text) return onFailure(*self, RequestFailure{.text = *text, .transport = transport});
    if (!model) return onFailure(*self, RequestFailure{.text = reply_texts::unexpectedReply, .empty = true});
    onValue(*self, std::move(*model));
    // A read (a list that shows the thing) may have settled something the participant was told
    // may have been saved: they hear it here, where it is seen.
    if constexpr (std::is_base_of_v<platform::UIViewController, Screen>) tellOwedWords(*self);
  };
}

// Wraps the screen's handlers so a stale reply tells only what `StateReads` lets it.
template <typename Screen, typename Model>
void guardAgainstStaleReplies(ValueHandler<Screen, Model>& onValue, FailureHandler<Screen>& onFailure,
                              const RequestOptions& options) {
  if (!options.stateReads) return;
  const auto reads = options.stateReads;
  const std::uint64_t mark = reads->leaving(options.readsState);
  onValue = [reads, mark, isRead = options.readsState, onValue = std::move(onValue)](Screen& onScreen, Model value) {
    if (!reads->isStale(mark)) return onValue(onScreen, std::move(value));
    if (!isRead) reads->readAgain();
  };
  onFailure = [reads, mark, isRead = options.readsState, onFailure = std::move(onFailure)](
                  Screen& onScreen, const RequestFailure& failure) {
    if (!reads->isStale(mark) || failure.stated) return onFailure(onScreen, failure);
    if (!isRead) reads->readAgain();
  };
}

// Sends `start`, decodes with `decode`, and hands the screen the model or the failure. Name the
// model type: `requestForScreen<MyScreen, MyModel>(...)`.
template <typename Screen, typename Model>
void requestForScreen(const std::shared_ptr<Screen>& screen, RequestStart start,
                      std::type_identity_t<ReplyDecoder<Model>> decode, ValueHandler<Screen, Model> onValue,
                      FailureHandler<Screen> onFailure,
                      const RequestOptions& options = {}) {
  if (!screen || refuseWhenOffline(loaderView(*screen), options)) return;
  // Every thing in doubt must stay kept: one more is not let leave.
  if (options.submission && !options.submission->isInDoubt()) {
    if (auto refusal = ThingKeys::refusalOfAnotherInDoubt()) {
      return onFailure(*screen, RequestFailure{.text = std::move(*refusal), .stated = true});
    }
  }
  const bool loader = options.loaderLabel.has_value();
  if (loader) showLoader(loaderView(*screen), *options.loaderLabel);
  guardAgainstStaleReplies<Screen, Model>(onValue, onFailure, options);
  if (options.submission) {
    if (options.valueRecordsTheThing) {
      onValue = [submission = options.submission, onValue = std::move(onValue)](Screen& onScreen, Model value) {
        submission->succeeded();
        // The screen that sent it tells its outcome: nothing a read settled meanwhile is owed.
        FormThingKeys::toldSaved(submission);
        onValue(onScreen, std::move(value));
      };
    }
    onFailure = [submission = options.submission, onFailure = std::move(onFailure)](Screen& onScreen,
                                                                                      const RequestFailure& failure) {
      // Without the back end's own reason the call may have been carried out.
      if (failure.stated) submission->refused(failure.code);
      else submission->unanswered();
      onFailure(onScreen, failure);
    };
  }
  // From here on the back end may hold the thing, whatever becomes of the screen.
  if (options.submission) options.submission->sending();
  std::weak_ptr<Screen> weak = screen;
  start([weak, loader, decode = std::move(decode), onValue = std::move(onValue), onFailure = std::move(onFailure),
         session = signedInSession(), submission = options.submission,
         valueRecordsTheThing = options.valueRecordsTheThing](ReplyBody body, ReplyResponse response,
                                                               ReplyFailure failure) {
    const bool transport = failure && failure->kind() == RequestError::Kind::transport;
    decode(body, response, failure,
           deliverToScreen<Screen, Model>(weak, loader, transport, onValue, onFailure, session, submission,
                                          valueRecordsTheThing));
  });
}

// A call that sends and decodes by itself: a request wrapper of `DataViewModel`, given the
// callback, sends at once and calls it back once.
template <typename Model>
using ModelFetch = std::function<void(const ModelCallback<Model>&)>;

// The road around such a call: the same checks, loader and failure handling.
template <typename Screen, typename Model>
void requestForScreen(const std::shared_ptr<Screen>& screen, std::type_identity_t<ModelFetch<Model>> fetch,
                      ValueHandler<Screen, Model> onValue, FailureHandler<Screen> onFailure,
                      const RequestOptions& options = {}) {
  if (!screen || refuseWhenOffline(loaderView(*screen), options)) return;
  const bool loader = options.loaderLabel.has_value();
  if (loader) showLoader(loaderView(*screen), *options.loaderLabel);
  fetch(deliverToScreen<Screen, Model>(screen, loader, false, std::move(onValue), std::move(onFailure)));
}

// The same for a catalogue call, decoded by one of `DataViewModel`'s operations:
//   requestForScreen(sharedAs<HomeViewController>(), WebApiType::GetTaskList(), &DataViewModel::decodeTaskList,
//                    [](HomeViewController& screen, TaskListDataModel list) {...}, alertFailure<HomeViewController>(),
//                    {.send = RouterSend::data});
template <typename Screen, typename Model>
void requestForScreen(const std::shared_ptr<Screen>& screen, WebApiType route, DecodeFunction<Model> decode,
                      ValueHandler<Screen, Model> onValue, FailureHandler<Screen> onFailure,
                      const RequestOptions& options = {}) {
  if (options.submission) route = route.withIdempotencyKey(options.submission->key());
  requestForScreen<Screen, Model>(screen, routerStart(std::move(route), options.send), decode, std::move(onValue),
                                  std::move(onFailure), options);
}

}  // namespace app
