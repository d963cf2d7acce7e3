#pragma once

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

// Which back-end call serves a stored photograph: the photograph-task pictures, or the close-ups
// of the places where the disease is worst.
enum class StoredPictureSource { surveyImages, affectedAreaImages };

// What a picture download brought: the error text (the server's message when it answered with its
// error envelope), or the bytes as they came; neither when the reply brought nothing.
struct PictureReply {
  std::optional<std::string> errorText;
  std::optional<platform::Data> bytes;
};

WebApiType storedPictureRoute(StoredPictureSource source, const std::string& imagePath);
DecodeFunction<platform::Data> storedPictureDecoder(StoredPictureSource source);

// Asks for the picture at `imagePath` ("imageUrl" + "/" + file name) for the view that shows it (a
// tile, a cell), which keeps its own spinner: no offline alert and no loader. `shown` runs once,
// on the main loop, while the view lives.
template <typename View>
void requestStoredPicture(const std::shared_ptr<View>& view, StoredPictureSource source, const std::string& imagePath,
                          std::type_identity_t<std::function<void(View&, PictureReply)>> shown) {
  requestForScreen<View, platform::Data>(
      view, storedPictureRoute(source, imagePath), storedPictureDecoder(source),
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
