#pragma once

#include <functional>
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

// Whether sending the same again may succeed: a failure the back end gave no reason for, or a
// refusal for the moment (the server busy or out of room, a 5xx); never a refusal of the call itself.
bool retryMayCure(const RequestFailure& failure);

// The alert title for a failed photograph save: a refusal in the back end's own words, never as a
// network fault; a reply with nothing in it as a network fault; any other failure by its text.
std::string photoFailureTitle(const RequestFailure& failure);

// Shows that title with an empty message. The button is "Retry" where sending again may cure the
// failure (it runs `retry`, else only closes the alert), and "OK" where it cannot.
void showPhotoRequestFailure(const RequestFailure& failure, std::function<void()> retry = nullptr);

// Ends a thumbnail's or tile's picture download: stops the spinner, then shows why it failed, or
// the picture decoded at about the view's size (bytes that are no picture leave the view empty,
// without a message).
void showDownloadedPicture(platform::UIImageView& imageView, platform::UIActivityIndicatorView& spinner,
                           const std::optional<platform::Data>& data, const std::optional<std::string>& errorText);

}  // namespace app
