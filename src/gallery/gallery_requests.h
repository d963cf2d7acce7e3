#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/image_view.h"
#include "src/components/read_back.h"
#include "src/components/screen_request.h"
#include "src/gallery/gallery_sections.h"
#include "src/network/data_view_model.h"

namespace app {

// The alert title for a failed photograph request: a timeout, then a reply that was no JSON,
// then a network word, then the catch-all.
std::string photoRequestErrorTitle(const std::string& errorText);

// Whether sending the same again may succeed: a failure the back end gave no reason for, or a
// refusal for the moment (the server busy or out of room, a 5xx); never a refusal of the call itself.
bool retryMayCure(const RequestFailure& failure);

// The alert title for a failed photograph save: a refusal in the back end's own words, never as a
// network fault; a reply with nothing in it as a network fault; any other failure by its text.
std::string photoFailureTitle(const RequestFailure& failure);

// Shows that title with an empty message. The button is "Retry" where sending again may cure the
// failure and `retry` sends again; else "OK", which only closes the alert.
void showPhotoRequestFailure(const RequestFailure& failure, std::function<void()> retry = nullptr);

// Ends a thumbnail's or tile's picture download: stops the spinner, then shows why it failed, or
// the picture decoded at about the view's size (bytes that are no picture leave the view empty,
// without a message).
void showDownloadedPicture(platform::UIImageView& imageView, platform::UIActivityIndicatorView& spinner,
                           const std::optional<platform::Data>& data, const std::optional<std::string>& errorText);

// A read of the gallery as the read before a copy goes again takes it: a reply with a status past
// 2xx is a failure, never a gallery that shows nothing; its error envelope is the back end's word
// (a session ended ends it there). A 2xx reply that is no JSON object with a `data` object fails
// too: the gallery is unread, not empty.
ReplyDecoder<platform::Data> galleryRead(DecodeFunction<platform::Data> decode);

// The months of the gallery a copy kept lately is listed in, the latest first: the month list's
// last month, and the one before it, where a copy sent as the month turned is. None when the reply
// is no month list (its `data` not a map of texts to texts); no months where it lists none.
std::optional<std::vector<std::string>> latestGalleryMonths(const platform::Data& monthList);

// The addresses of the pictures a month's photographs (its reply) list as gallery copies of the
// body-map area `area`.
std::vector<std::string> galleryCopiesOf(const platform::Data& monthPhotos, const std::string& area);

// The read that tells whether the gallery's month `month` of the study `study` holds the copy of
// `photo` (its upload form, Base64) of `area`: a copy of that area whose picture has its very bytes.
template <typename Owner>
ReadBackRequest<Owner, platform::Data> galleryCopyRead(const std::string& study, const std::string& month,
                                                       const std::string& area, const std::string& photo) {
  return {.read = routerStart(WebApiType::GetMonthWisePhotos({{"studyId", study}, {"month", monthParameter(month)}}),
                              RouterSend::data),
          .decode = galleryRead(&DataViewModel::passMonthPhotosData),
          .shows = [area](Owner&, const platform::Data& reply) { return HeldThere{.pictures = galleryCopiesOf(reply, area)}; },
          .sent = SentPicture::fromBase64(photo),
          // The gallery's tiles fetch their pictures by this call.
          .source = StoredPictureSource::surveyImages};
}

}  // namespace app
