#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/foundation/data.h"
#include "src/components/photo_reply_handling.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"

namespace app {

// Which back-end call serves a stored photograph: the photograph-task pictures, the close-ups
// of the places where the disease is worst, the screening photographs, or the photo diary's.
enum class StoredPictureSource { surveyImages, affectedAreaImages, screeningImages, photoDiaryImages, ticketAttachments };

// What a picture download brought: the error text (the server's message when it answered with its
// error envelope), or the bytes as they came; neither when the reply brought nothing.
struct PictureReply {
  std::optional<std::string> errorText;
  std::optional<platform::Data> bytes;
};

WebApiType storedPictureRoute(StoredPictureSource source, const std::string& imagePath);
DecodeFunction<platform::Data> storedPictureDecoder(StoredPictureSource source);

// Sends a screen's picture requests a few at a time. Each reply holds a whole photograph until the
// main loop has shown it, so a month of them asked for at once holds them all together; asked for
// a few at a time, each is shown and let go before the next arrives. Owned by the screen that
// shows the pictures: requests still waiting when it goes are never sent. Main loop only.
class PictureRequestQueue : public std::enable_shared_from_this<PictureRequestQueue> {
 public:
  static constexpr int sentAtOnce = 4;
  // `start` sent through the queue: its completion frees the place for the next.
  RequestStart queued(RequestStart start);

 private:
  void sendWaiting();
  std::deque<std::function<void()>> waiting_;
  int sent_ = 0;
};

// Asks for the picture at `imagePath` ("imageUrl" + "/" + file name) for the view that shows it (a
// tile, a cell), which keeps its own spinner: no offline alert and no loader. `shown` runs once,
// on the main loop, while the view lives.
template <typename View>
void requestStoredPicture(const std::shared_ptr<View>& view, StoredPictureSource source, const std::string& imagePath,
                          std::type_identity_t<std::function<void(View&, PictureReply)>> shown,
                          const std::shared_ptr<PictureRequestQueue>& queue = nullptr) {
  RequestStart start = routerStart(storedPictureRoute(source, imagePath), RouterSend::data);
  if (queue) start = queue->queued(std::move(start));
  requestForScreen<View, platform::Data>(
      view, std::move(start), storedPictureDecoder(source),
      [shown](View& owner, const platform::Data& bytes) {
        forwardResultOrError(bytes, std::nullopt, std::nullopt, [&](auto errorText, auto data) {
          shown(owner, {std::move(errorText), std::move(data)});
        });
      },
      [shown](View& owner, const RequestFailure& failure) {
        const auto text = failure.empty ? std::nullopt : std::optional(failure.text);
        forwardResultOrError(std::nullopt, std::nullopt, text, [&](auto errorText, auto data) {
          shown(owner, {std::move(errorText), std::move(data)});
        });
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt, .loaderLabel = std::nullopt});
}

}  // namespace app
