#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/foundation/data.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_cache.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// The photo diary's pictures fetched while the participant is signed in, by image path, so a
// picture is fetched once; up to `kDiaryImageCacheBytes` of bitmaps, the least recently shown
// going first. Decoded at the row's size: a camera photograph held whole would take 48 MB. Main
// thread only. The session reset empties it.
inline constexpr std::size_t kDiaryImageCacheBytes = 64 << 20;
platform::ImageCache& diaryImageCache();

// The bytes each of those pictures came in, by image path, so that the full-screen review can
// decode it at full size without fetching it again; up to `kDiaryPictureBytesLimit` bytes, the
// least recently used going first. Main thread only. The session reset empties it.
class DiaryPictureBytes {
 public:
  explicit DiaryPictureBytes(std::size_t byteLimit) : byteLimit_(byteLimit) {}

  // None when they are not kept.
  std::shared_ptr<const platform::Data> bytes(const std::string& imagePath);
  // Bytes larger than the whole limit are not kept.
  void insert(const std::string& imagePath, std::shared_ptr<const platform::Data> bytes);
  void removeAll();
  std::size_t byteCount() const { return byteCount_; }

 private:
  using Entry = std::pair<std::string, std::shared_ptr<const platform::Data>>;
  void remove(std::list<Entry>::iterator entry);

  std::size_t byteLimit_;
  std::size_t byteCount_ = 0;
  // Most recently used first.
  std::list<Entry> order_;
  std::unordered_map<std::string, std::list<Entry>::iterator> byPath_;
};
inline constexpr std::size_t kDiaryPictureBytesLimit = 64 << 20;
DiaryPictureBytes& diaryPictureBytes();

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
  // The row's picture at full size, for the full-screen review; the row itself shows it decoded
  // at its own size. None while the row shows no picture.
  std::shared_ptr<platform::UIImage> fullSizePicture() const;

  std::shared_ptr<platform::UIView> containerView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIImageView> affecedAreaImgView;

 private:
  // A reply for a row the cell no longer shows is dropped: the row's own request fills it.
  // The picture's outcome: an alert for a text; the bytes are shown only while the cell still
  // shows the row that asked (`expectedTag`).
  void handleImageReply(const std::optional<std::string>& errorText, const std::optional<platform::Data>& reply,
                        const std::string& imagePath, int expectedTag);

  // The bytes of the picture shown, as they arrived.
  std::shared_ptr<const platform::Data> pictureBytes_;
};

}  // namespace app
