#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/image_view.h"

namespace app {

// An error text (the server's message when it answered with its error envelope), or the reply
// bytes as they came, which may be none.
using GalleryDataCompletion =
    std::function<void(std::optional<std::string> errorText, std::optional<platform::Data> data)>;

// Which back-end call serves a stored photograph: the photograph-task pictures, or the close-ups
// of the places where the disease is worst.
enum class GalleryPictureSource { surveyImages, affectedAreaImages };

// Asks for the picture at `imagePath` ("imageUrl" + "/" + file name) for a tile, which shows its
// own spinner and checks on its own that it still shows that picture; the completion runs once,
// on the main queue.
void requestGalleryPicture(GalleryPictureSource source, const std::string& imagePath, GalleryDataCompletion completion);

// The alert title for a failed photograph request: a timeout, then a reply that was no JSON,
// then a network word, then the catch-all.
std::string photoRequestErrorTitle(const std::string& errorText);

// Shows that title with an empty message and the button "Retry", which only closes the alert.
void showPhotoRequestError(const std::string& errorText);

// Ends a thumbnail's or tile's picture download: stops the spinner, then shows why it failed, or
// the picture decoded at about the view's size (bytes that are no picture leave the view empty,
// without a message).
void showDownloadedPicture(platform::UIImageView& imageView, platform::UIActivityIndicatorView& spinner,
                           const std::optional<platform::Data>& data, const std::optional<std::string>& errorText);

}  // namespace app
