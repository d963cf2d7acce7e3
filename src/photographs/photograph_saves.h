#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/foundation/run_loop.h"
#include "src/base/loading_indicator.h"
#include "src/base/top_most_view_controller.h"
#include "src/components/photo_reply_handling.h"
#include "src/components/photograph_in_doubt.h"
#include "src/components/screen_request.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/photograph_data_model.h"
#include "src/photographs/photograph_requests.h"

namespace app {

// The read of what the photograph task holds (the flare task's when `flare`), for a save whose
// outcome is in doubt: `shows` tells what it holds where the save went, `sent` the picture sent
// there (none for the estimate, which a record proves).
template <typename Screen>
ReadBackRequest<Screen, PhotographDataModel> storedPhotographsRead(
    bool flare, std::function<HeldThere(Screen&, const PhotographDataModel&)> shows, std::optional<SentPicture> sent) {
  return {.read = routerStart(photographsRoute(flare), RouterSend::jsonPassingErrorData),
          .decode = photographsDecoder(flare),
          .shows = std::move(shows),
          .sent = std::move(sent)};
}

// How a guided photograph screen knows its photograph in what the task holds and tells it: where
// the read finds the picture (`shows`), the photograph found there (`saved`), and a read that
// failed (`unread`: by default the screen's words of what it holds in doubt).
template <typename Screen>
struct GuidedPhotographPlace {
  bool flare = false;
  std::function<HeldThere(Screen&, const PhotographDataModel&)> shows;
  std::function<void(Screen&)> saved;
  std::function<void(Screen&)> unread = [](Screen& screen) {
    hideLoader(screen.view());
    showInDoubtAlert(screen);
  };
};

// Sends a guided photograph (`picture`, in Base64) under `key` by `upload`: one in doubt is first
// looked for in what the task holds, and goes only where it is not there.
template <typename Screen>
void sendGuidedPhotograph(const std::shared_ptr<Screen>& screen, const std::shared_ptr<SubmissionKey>& key,
                          const std::string& picture, const GuidedPhotographPlace<Screen>& place,
                          std::type_identity_t<std::function<void(Screen&)>> upload) {
  askBeforeSending<Screen, PhotographDataModel>(
      screen, key, storedPhotographsRead<Screen>(place.flare, place.shows, SentPicture::fromBase64(picture)),
      std::move(upload), place.saved, place.unread);
}

// Saves a guided photograph's `body` under `key`: a reply, or a refusal in the back end's words as a
// save not made, goes to the screen's `handleUploadReply`; a failure with no reply it could read to
// its `showUploadError(key)`, on a later turn so the camera's or picker's closing is over before
// anything is told.
template <typename Screen>
void saveGuidedPhotograph(const std::shared_ptr<Screen>& screen, const std::shared_ptr<SubmissionKey>& key,
                          bool flare, const TextParameters& body, RequestOptions options) {
  std::weak_ptr<Screen> weak = screen;
  options.submission = key;
  requestForScreen(
      screen, photographUploadRoute(flare, body), photographUploadDecoder(flare),
      [](Screen& alive, const ConsentDataModel& reply) { alive.handleUploadReply(reply.data); },
      [weak, key](Screen& alive, const RequestFailure& failure) {
        // A refusal with its reason is a save not made, told in the back end's words.
        handleUploadFailure(failure, [&alive, weak, key](std::optional<std::string>, std::optional<ConsentModel> result) {
          if (result) return alive.handleUploadReply(*result);
          platform::RunLoop::main().post([weak, key] {
            if (auto later = weak.lock()) later->showUploadError(key);
          });
        });
      },
      std::move(options));
}

// A save's indicator may stand over the camera's or picker's screen in front as well as `screen`.
inline void hideUploadIndicators(platform::UIViewController& screen) {
  hideLoader(screen.view());
  if (auto front = topMostViewControllerOfKeyWindow()) hideLoader(front->view());
}

// A guided photograph's save under `key` got no reply it could read: the task's photographs tell,
// and one not there is told not saved, whose Retry sends it again by `sendAgain`.
template <typename Screen>
void tellGuidedPhotographInDoubt(const std::shared_ptr<Screen>& screen, const std::shared_ptr<SubmissionKey>& key,
                                 const std::string& picture, const GuidedPhotographPlace<Screen>& place,
                                 std::type_identity_t<std::function<void(Screen&)>> sendAgain) {
  tellPhotographInDoubt<Screen, PhotographDataModel>(
      screen, key, storedPhotographsRead<Screen>(place.flare, place.shows, SentPicture::fromBase64(picture)),
      place.saved,
      [sendAgain](Screen& alive) {
        hideLoader(alive.view());
        showPhotographNotSaved<Screen>(alive, sendAgain);
      },
      place.unread);
}

}  // namespace app
