#pragma once

#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/image_view.h"

namespace app {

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
