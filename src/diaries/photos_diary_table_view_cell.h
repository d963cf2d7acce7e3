#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_cache.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// The photo diary's pictures fetched while the participant is signed in, by image path, so a
// picture is fetched once; up to `kDiaryImageCacheBytes` of bitmaps, the least recently shown
// going first. Full size, since a row's picture is also the one its review shows. Main thread
// only. The session reset empties it.
inline constexpr std::size_t kDiaryImageCacheBytes = 64 << 20;
platform::ImageCache& diaryImageCache();

// A photo diary row: the entry's title over its picture, fetched by the entry's image path.
class PhotosDiaryTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "PhotosDiaryTableViewCell";
  PhotosDiaryTableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  // The picture (from the cache, or fetched) and the title; the image view's tag must already
  // be `expectedTag`, the row shown.
  void configure(const std::string& imagePath, const std::string& title, int expectedTag);
  void reloadImage(const std::string& imagePath, int expectedTag);
  void loadImage(const std::string& imagePath, int expectedTag);

  std::shared_ptr<platform::UIView> containerView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIImageView> affecedAreaImgView;

 private:
  // A reply for a row the cell no longer shows is dropped: the row's own request fills it.
  void handleImageReply(const std::optional<platform::Data>& bytes, const std::optional<std::string>& errorText,
                        const std::string& imagePath, int expectedTag);
};

}  // namespace app
