#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/components/stored_picture_request.h"

namespace app {

// A thumbnail of the month strips: one stored photograph over its caption, with a spinner while
// the picture loads. It fetches its own picture.
class CustomWeekView : public platform::UIView {
 public:
  static constexpr platform::CGFloat width = 126;
  static constexpr platform::CGFloat height = 179;

  // A thumbnail with its content in place.
  static std::shared_ptr<CustomWeekView> make(platform::CGRect frame);
  explicit CustomWeekView(platform::CGRect frame);

  // Shows the caption and loads the picture of `path`.
  void configure(const std::string& path, const std::string& caption);
  void loadImage();
  void handleImageResponse(const std::optional<platform::Data>& data, const std::optional<std::string>& errorText);

  std::string photoPath;
  std::string photoName;
  std::shared_ptr<platform::UIImageView> imageView;
  std::shared_ptr<platform::UIActivityIndicatorView> activityIndicator;
  std::shared_ptr<platform::UILabel> imageName;
  // The content: the picture over the caption, filling the thumbnail.
  std::shared_ptr<platform::UIView> view;
  // The queue of the screen that shows the thumbnail, which asks for its pictures a few at a time.
  std::shared_ptr<PictureRequestQueue> pictureQueue;

 private:
  void loadFromNib();
};

}  // namespace app
