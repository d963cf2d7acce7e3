/*
 * Fills a photo diary row with its title and picture, and keeps fetched pictures in two stores
 * shared by the whole app: bitmaps decoded for the row, and the bytes they came in. A row asks the
 * bitmap store first and sends a request when it has nothing. The reply is matched to the row by
 * the image view's tag, then decoded, shown and put in both stores under its path. The full-screen
 * picture is decoded from the bytes when asked for.
 */
#include "src/diaries/photos_diary_table_view_cell.h"

#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"

namespace app {

using platform::CGRect;

platform::ImageCache& diaryImageCache() {
  static platform::ImageCache cache(kDiaryImageCacheBytes);
  return cache;
}

// Made on the first call and shared by every cell after that, so a picture fetched by one row can
// serve another.
DiaryPictureBytes& diaryPictureBytes() {
  static DiaryPictureBytes store(kDiaryPictureBytesLimit);
  return store;
}

std::shared_ptr<const platform::Data> DiaryPictureBytes::bytes(const std::string& imagePath) {
  const auto found = byPath_.find(imagePath);
  if (found == byPath_.end()) return nullptr;
  // Splicing moves the node to the front without invalidating iterators, so the one held in
  // byPath_ stays right and needs no update.
  order_.splice(order_.begin(), order_, found->second);
  return found->second->second;
}

void DiaryPictureBytes::insert(const std::string& imagePath, std::shared_ptr<const platform::Data> bytes) {
  // The old entry goes first, so its size leaves byteCount_ before the new one is added. Null or
  // oversized bytes therefore still drop what was kept under the path.
  if (const auto found = byPath_.find(imagePath); found != byPath_.end()) remove(found->second);
  // This check also makes the eviction loop end: bytes that fit the limit fit an empty store, so
  // the loop stops before it could reach for the last entry of an empty list. With a limit of 64,
  // 60 held and 10 coming in, entries go from the back until at most 54 remain.
  if (!bytes || bytes->size() > byteLimit_) return;
  while (byteCount_ + bytes->size() > byteLimit_) remove(std::prev(order_.end()));
  byteCount_ += bytes->size();
  order_.emplace_front(imagePath, std::move(bytes));
  byPath_.emplace(imagePath, order_.begin());
}

void DiaryPictureBytes::remove(std::list<Entry>::iterator entry) {
  byteCount_ -= entry->second->size();
  // The path lives inside the list node, so the map is cleared while the node still exists.
  byPath_.erase(entry->first);
  order_.erase(entry);
}

void DiaryPictureBytes::removeAll() {
  order_.clear();
  byPath_.clear();
  byteCount_ = 0;
}

PhotosDiaryTableViewCell::PhotosDiaryTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      containerView(std::make_shared<platform::UIView>(CGRect{8, 6, 326, 236})),
      titleLbl(std::make_shared<platform::UILabel>(CGRect{12, 8, 302, 28})),
      affecedAreaImgView(std::make_shared<platform::UIImageView>(CGRect{12, 42, 302, 184})) {
  // The container leaves 8 points at each side (342 - 16 = 326) and 6 above and below (248 - 12 =
  // 236).
  setFrame(CGRect{0, 0, 342, 248});
  setBackgroundColor(platform::UIColor::clear());
  containerView->setBackgroundColor(platform::UIColor::white());
  titleLbl->setAccessibilityIdentifier("titleLbl");
  affecedAreaImgView->setAccessibilityIdentifier("affecedAreaImgView");
  affecedAreaImgView->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  containerView->addSubview(titleLbl);
  containerView->addSubview(affecedAreaImgView);
  contentView()->addSubview(containerView);
  setWhiteBorder(*containerView, 8);
  titleLbl->setFont(screenFont("Roboto-Medium", 20));
  titleLbl->setTextColor(appNavy());
  // Wrapped as the other diary rows' titles are: the row grows to a long title, the picture moving
  // down, up to three lines.
  titleLbl->setNumberOfLines(3);
}

void PhotosDiaryTableViewCell::configure(const std::string& imagePath, const std::string& title, int expectedTag) {
  reloadImage(imagePath, expectedTag);
  titleLbl->setText(title);
}

void PhotosDiaryTableViewCell::reloadImage(const std::string& imagePath, int expectedTag) {
  // A reused cell still holds its former row's picture and bytes; both are cleared before the new
  // row is looked up.
  affecedAreaImgView->setImage(nullptr);
  pictureBytes_.reset();
  if (auto cached = diaryImageCache().image(imagePath)) {
    // The two stores evict separately, so this may be null although the bitmap was found;
    // fullSizePicture then gives the row's own bitmap.
    pictureBytes_ = diaryPictureBytes().bytes(imagePath);
    return affecedAreaImgView->setImage(cached);
  }
  loadImage(imagePath, expectedTag);
}

std::shared_ptr<platform::UIImage> PhotosDiaryTableViewCell::fullSizePicture() const {
  // The bytes may be an earlier row's when this one was left without a picture.
  auto shown = affecedAreaImgView->image();
  if (!shown || !pictureBytes_) return shown;
  auto whole = platform::UIImage::fromData(*pictureBytes_);
  return whole ? whole : shown;
}

void PhotosDiaryTableViewCell::loadImage(const std::string& imagePath, int expectedTag) {
  // No offline alert and no loader: a list shows many rows, and each row asks on its own.
  requestForScreen<PhotosDiaryTableViewCell, platform::Data>(
      sharedAs<PhotosDiaryTableViewCell>(), WebApiType::UserPhotoDiary({{"imagePath", imagePath}}),
      &DataViewModel::passPhotoDiaryImageData,
      [imagePath, expectedTag](PhotosDiaryTableViewCell& cell, const platform::Data& bytes) {
        cell.handleImageReply(std::nullopt, bytes, imagePath, expectedTag);
      },
      [imagePath, expectedTag](PhotosDiaryTableViewCell& cell, const RequestFailure& failure) {
        // An empty failure is passed on with neither text nor bytes, and the handler then returns
        // without a word.
        cell.handleImageReply(failure.empty ? std::nullopt : std::optional(failure.text), std::nullopt, imagePath,
                              expectedTag);
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt, .loaderLabel = std::nullopt});
}

void PhotosDiaryTableViewCell::handleImageReply(const std::optional<std::string>& errorText,
                                                const std::optional<platform::Data>& reply, const std::string& imagePath,
                                                int expectedTag) {
  if (errorText) return showAlert(*errorText, "", "Retry");
  if (!reply) return;
  const platform::Data& bytes = *reply;
  // Bytes for a row no longer shown are not stored either, so that row asks again when it next
  // appears.
  if (affecedAreaImgView->tag() != expectedTag) return;
  const auto pixels = platform::shownPixelSize(*affecedAreaImgView);
  auto picture = pixels ? platform::UIImage::fromData(bytes, *pixels) : platform::UIImage::fromData(bytes);
  affecedAreaImgView->setImage(picture);
  // A picture that does not decode is kept in neither store, and the row stays blank.
  if (!picture) return;
  // The cell and the store share one copy, so the shown row keeps its bytes even after the store
  // evicts them.
  pictureBytes_ = std::make_shared<const platform::Data>(bytes);
  diaryImageCache().insert(imagePath, picture);
  diaryPictureBytes().insert(imagePath, pictureBytes_);
}

}  // namespace app
