#include "src/gallery/gallery_requests.h"

#include "src/base/alerts.h"
#include "src/components/medicine_filter.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"

namespace app {

namespace {

bool contains(const std::string& text, const char* phrase) { return text.find(phrase) != std::string::npos; }

}  // namespace

namespace {

void requestPicture(WebApiType route, DecodeFunction<platform::Data> decoder, GalleryDataCompletion completion) {
  routerStart(std::move(route), RouterSend::data)(
      [decoder, completion](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
        decoder(body, response, failure,
                [completion](std::optional<platform::Data> data, std::optional<FailureModel> envelope,
                             std::optional<std::string> errorText) {
                  if (envelope) return completion(envelope->error.message, std::nullopt);
                  if (errorText) return completion(errorText, std::nullopt);
                  completion(std::nullopt, std::move(data));
                });
      });
}

}  // namespace

void requestGalleryPicture(GalleryPictureSource source, const std::string& imagePath,
                           GalleryDataCompletion completion) {
  const TextParameters query{{"imagePath", imagePath}};
  if (source == GalleryPictureSource::affectedAreaImages) {
    return requestPicture(WebApiType::GetAffectedAreaImages(query), &DataViewModel::passAffectedAreaImageData,
                          std::move(completion));
  }
  requestPicture(WebApiType::GetSurveyImages(query), &DataViewModel::passSurveyImageData, std::move(completion));
}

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
