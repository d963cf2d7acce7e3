#include "src/gallery/gallery_requests.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/coding/json_serialization.h"

#include "src/base/alerts.h"
#include "src/components/medicine_filter.h"
#include "src/gallery/body_map_rules.h"
#include "src/gallery/gallery_months.h"
#include "src/network/reply_texts.h"

namespace app {

namespace {

bool contains(const std::string& text, const char* phrase) { return text.find(phrase) != std::string::npos; }

// The reply's JSON; null where there is none or it cannot be read.
nlohmann::json replyTree(const ReplyBody& body) {
  if (!body) return nullptr;
  auto tree = platform::JSONSerialization::jsonObject(*body);
  return tree ? std::move(tree).value() : nlohmann::json();
}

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
  if (!retryMayCure(failure) || !retry) return showAlert(title, "", "OK");
  showAlertWithAction(title, "", "Retry", std::move(retry));
}

void showDownloadedPicture(platform::UIImageView& imageView, platform::UIActivityIndicatorView& spinner,
                           const std::optional<platform::Data>& data, const std::optional<std::string>& errorText) {
  spinner.stopAnimating();
  // The tile keeps its place; the gallery reads it again when it is shown again.
  if (errorText) return showAlert(photoRequestErrorTitle(*errorText), "", "OK");
  if (!data) return;
  // Decoded for the view, not at camera size: a tile holds a bitmap of about its own pixels.
  const auto pixels = platform::shownPixelSize(imageView);
  imageView.setImage(pixels ? platform::UIImage::fromData(*data, *pixels) : platform::UIImage::fromData(*data));
}

ReplyDecoder<platform::Data> galleryRead(DecodeFunction<platform::Data> decode) {
  return [decode](const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                  const ModelCallback<platform::Data>& done) {
    if (!response) return decode(body, response, failure, done);
    nlohmann::json tree = replyTree(body);
    if (response->statusCode / 100 == 2) {
      // Only a gallery the app can read tells what it holds: anything else would pass for an
      // empty gallery and send the copy again.
      if (platform::memberIsObject(tree, "data")) return decode(body, response, failure, done);
    } else if (platform::memberIsObject(tree, "error")) {
      if (auto envelope = platform::JSONDecoder::decode<FailureModel>(std::move(tree))) {
        return done(std::nullopt, std::move(envelope).value(), std::nullopt);
      }
    }
    done(std::nullopt, std::nullopt, "The gallery could not be read.");
  };
}

std::optional<std::vector<std::string>> latestGalleryMonths(const platform::Data& monthList) {
  const auto statuses = listedMonthStatuses(monthList);
  if (!statuses) return std::nullopt;
  std::vector<std::string> months;
  for (const std::string& month : orderedMonthKeys(*statuses)) {
    if (wholeNumber(month)) months.insert(months.begin(), month);
  }
  if (months.size() > 2) months.resize(2);
  return months;
}

std::vector<std::string> galleryCopiesOf(const platform::Data& monthPhotos, const std::string& area) {
  const nlohmann::json reply = replyTree(monthPhotos);
  if (!platform::memberIsObject(reply, "data")) return {};
  std::vector<std::string> addresses;
  // The additional strip captions each copy by its area, as the gallery shows it.
  const std::string caption = bodyPartCaption(area);
  for (const StripThumbnail& copy : stripContent(reply["data"], GallerySection::additional).thumbnails) {
    if (copy.caption == caption) addresses.push_back(copy.path);
  }
  return addresses;
}

}  // namespace app
