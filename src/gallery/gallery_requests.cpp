#include "src/gallery/gallery_requests.h"

#include "src/base/alerts.h"
#include "src/components/medicine_filter.h"
#include "src/network/reply_texts.h"

namespace app {

namespace {

bool contains(const std::string& text, const char* phrase) { return text.find(phrase) != std::string::npos; }

}  // namespace

std::string photoRequestErrorTitle(const std::string& errorText) {
  const std::string lower = lowercased(errorText);
  static const std::string takingLonger =
      "Request is taking longer than expected. Please try restarting the app or check your internet connection";
  if (contains(lower, "the request timed")) return "Network connection was lost";
  if (contains(lower, "json could not be serialized")) return takingLonger;
  if (contains(lower, "network") || contains(lower, "internet")) return "Please check network connection";
  return takingLonger;
}

void showPhotoRequestError(const std::string& errorText) { showAlert(photoRequestErrorTitle(errorText), "", "Retry"); }

bool retryMayCure(const RequestFailure& failure) {
  return !failure.stated || failure.text.empty() || failure.code.value_or(0) >= 500;
}

std::string photoFailureTitle(const RequestFailure& failure) {
  if (failure.stated && !failure.text.empty()) return failure.text;
  // Neither what was asked for nor a reason came back.
  const bool nothingInIt = failure.empty || failure.text == reply_texts::noDataFound;
  return photoRequestErrorTitle(nothingInIt ? "The network connection was lost." : failure.text);
}

void showPhotoRequestFailure(const RequestFailure& failure, std::function<void()> retry) {
  const std::string title = photoFailureTitle(failure);
  if (!retryMayCure(failure)) return showAlert(title, "", "OK");
  if (!retry) return showAlert(title, "", "Retry");
  showAlertWithAction(title, "", "Retry", std::move(retry));
}

void showDownloadedPicture(platform::UIImageView& imageView, platform::UIActivityIndicatorView& spinner,
                           const std::optional<platform::Data>& data, const std::optional<std::string>& errorText) {
  spinner.stopAnimating();
  if (errorText) return showPhotoRequestError(*errorText);
  if (!data) return;
  // Decoded for the view, not at camera size: a tile holds a bitmap of about its own pixels.
  const auto pixels = platform::shownPixelSize(imageView);
  imageView.setImage(pixels ? platform::UIImage::fromData(*data, *pixels) : platform::UIImage::fromData(*data));
}

}  // namespace app
