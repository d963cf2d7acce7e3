#include "src/gallery/photo_details_view_model.h"

#include "platform/ui/storyboard.h"
#include "src/gallery/photo_collection_view_cell.h"
#include "src/base/photo_review_handover.h"

namespace app {

void PhotoDetailsViewModel::selectSection(bool affectedArea, bool fullBody, bool closeUp, bool optional, bool section5,
                                          bool additional) {
  arr.clear();
  isAffectedArea = affectedArea;
  isFullBody = fullBody;
  isCloseUp = closeUp;
  isOptional = optional;
  isSection5 = section5;
  isAdditional = additional;
  const std::pair<bool, GallerySection> order[] = {
      {fullBody, GallerySection::fullBody},  {closeUp, GallerySection::headAndNeck},
      {optional, GallerySection::lowerBody}, {affectedArea, GallerySection::closeUp},
      {section5, GallerySection::upperBody}, {additional, GallerySection::additional}};
  for (const auto& [set, section] : order) {
    if (!set) continue;
    arr = detailRecords(selectedWeekPhotos, section);
    return;
  }
}

int PhotoDetailsViewModel::numberOfItemsInSection(platform::UICollectionView&, int) {
  return static_cast<int>(arr.size());
}

std::shared_ptr<platform::UICollectionViewCell> PhotoDetailsViewModel::cellForItemAt(
    platform::UICollectionView& collection, platform::IndexPath indexPath) {
  auto cell = collection.dequeueReusableCell<PhotoCollectionViewCell>(PhotoCollectionViewCell::nibName, indexPath);
  if (!cell) cell = std::make_shared<PhotoCollectionViewCell>();
  if (indexPath.item() < 0 || indexPath.item() >= static_cast<int>(arr.size())) return cell;
  const nlohmann::json& record = arr[static_cast<std::size_t>(indexPath.item())];
  cell->configure(tilePath(record), tileCaption(record), isAffectedArea);
  return cell;
}

void PhotoDetailsViewModel::didSelectItemAt(platform::UICollectionView& collection, platform::IndexPath indexPath) {
  auto tile = std::dynamic_pointer_cast<PhotoCollectionViewCell>(collection.cellForItem(indexPath));
  auto review = platform::UIStoryboard::named("PhotosView")->instantiateViewController("PhotoReviewViewController");
  if (!review) return;
  if (auto* target = dynamic_cast<PhotoReviewTarget*>(review.get())) {
    PhotoReviewValues values;
    values.showingImage = tile ? tile->imageView->image() : nullptr;
    values.showRetakeButton = false;
    values.photoName = "";
    target->preparePhotoReview(values);
  }
  review->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  openReviewController(review);
}

}  // namespace app
