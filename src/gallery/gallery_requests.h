#pragma once

#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/image_view.h"
#include "src/components/screen_request.h"

namespace app {

// The alert title for a failed photograph request: a timeout, then a reply that was no JSON,
// then a network word, then the catch-all.
std::string photoRequestErrorTitle(const std::string& errorText);

// Shows that title with an empty message and the button "Retry", which only closes the alert.
void showPhotoRequestError(const std::string& errorText);

// The same for a failed request: a refusal in the back end's own words, never as a network fault;
// any other failure titled by its text, or by `sameForEvery` where the screen tells them alike.
void showPhotoRequestFailure(const RequestFailure& failure,
                             const std::optional<std::string>& sameForEvery = std::nullopt);

// Ends a thumbnail's or tile's picture download: stops the spinner, then shows why it failed, or
// the picture decoded at about the view's size (bytes that are no picture leave the view empty,
// without a message).
void showDownloadedPicture(platform::UIImageView& imageView, platform::UIActivityIndicatorView& spinner,
                           const std::optional<platform::Data>& data, const std::optional<std::string>& errorText);

}  // namespace app
