#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/ui/collections/collection_view_cell.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/components/stored_picture_request.h"

namespace app {

// A tile of the photo details grid: one stored photograph with its caption; it fetches its own
// picture each time it is filled.
class PhotoCollectionViewCell : public platform::UICollectionViewCell {
 public:
  static constexpr const char* nibName = "PhotoCollectionViewCell";
  PhotoCollectionViewCell();

  // Shows the caption, drops the picture the tile showed before and loads the one of `path`.
  void configure(const std::string& path, const std::string& caption, bool affectedArea);
  void loadSurveyImage();
  void loadAffectedAreaImage();
  void handleImageResponse(const std::optional<platform::Data>& data, const std::optional<std::string>& errorText);
  // The tile's photograph at full size, for the full-screen review; the tile itself shows it
  // decoded at its own size. None before it arrived.
  std::shared_ptr<platform::UIImage> fullSizePicture() const;

  std::shared_ptr<platform::UIActivityIndicatorView> activityIndicator;
  std::shared_ptr<platform::UIImageView> imageView;
  std::shared_ptr<platform::UILabel> nameLabel;
  std::string photoPath;
  std::string photoName;
  bool isAffectedArea = false;
  // The queue of the screen that shows the tile, which asks for its pictures a few at a time.
  std::shared_ptr<PictureRequestQueue> pictureQueue;

 private:
  void load(bool affectedArea);
  // Counts the fillings, so a reply for an earlier one is recognised and dropped.
  std::uint64_t filling_ = 0;
  // The bytes of the photograph shown, as they arrived.
  std::optional<platform::Data> pictureBytes_;
};

}  // namespace app
