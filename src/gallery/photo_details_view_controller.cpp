#include "src/gallery/photo_details_view_controller.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/palette.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "platform/ui/storyboard.h"
#include "src/base/photo_review_handover.h"
#include "src/gallery/photo_collection_view_cell.h"

namespace app {

using platform::CGRect;

void PhotoDetailsViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  auto header = makeScreenHeader("Photo Details", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  notificationBtn = header.notificationButton;
  auto layout = std::make_shared<platform::UICollectionViewFlowLayout>();
  layout->setItemSize({110, 160});
  layout->setMinimumInteritemSpacing(10);
  layout->setMinimumLineSpacing(12);
  photosCollectionView = std::make_shared<platform::UICollectionView>(CGRect{15, 116, 360, 716}, layout);
  photosCollectionView->setBackgroundColor(appOffWhite());
  photosCollectionView->setAccessibilityIdentifier("photosCollectionView");
  root->addSubview(header.view);
  root->addSubview(photosCollectionView);
}

void PhotoDetailsViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto self = sharedAs<PhotoDetailsViewController>();
  backBtn->addTarget(self, &PhotoDetailsViewController::backAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &PhotoDetailsViewController::openNotifications,
                             platform::UIControlEventTouchUpInside);
  setupCollectionView();
}

void PhotoDetailsViewController::setupCollectionView() {
  auto self = sharedAs<PhotoDetailsViewController>();
  photosCollectionView->setDelegate(self);
  photosCollectionView->setDataSource(self);
  photosCollectionView->registerClass<PhotoCollectionViewCell>(PhotoCollectionViewCell::nibName);
  viewModel->selectedWeekPhotos = selectedWeekPhotos;
  viewModel->selectSection(isAffectedArea, isFullBody, isCloseUp, isOptional, isSection5, isAdditional);
  std::weak_ptr<PhotoDetailsViewController> weak = self;
  viewModel->openReviewController = [weak](std::shared_ptr<platform::UIViewController> review) {
    if (auto screen = weak.lock()) screen->presentReview(std::move(review));
  };
  photosCollectionView->reloadData();
}

int PhotoDetailsViewController::numberOfItemsInSection(platform::UICollectionView&, int) {
  return static_cast<int>(viewModel->arr.size());
}

std::shared_ptr<platform::UICollectionViewCell> PhotoDetailsViewController::cellForItemAt(
    platform::UICollectionView& collection, platform::IndexPath indexPath) {
  auto cell = collection.dequeueReusableCell<PhotoCollectionViewCell>(PhotoCollectionViewCell::nibName, indexPath);
  if (!cell) cell = std::make_shared<PhotoCollectionViewCell>();
  cell->pictureQueue = pictureQueue_;
  if (const auto* record = viewModel->record(indexPath.item())) {
    cell->configure(tilePath(*record), tileCaption(*record), viewModel->isAffectedArea);
  }
  return cell;
}

void PhotoDetailsViewController::didSelectItemAt(platform::UICollectionView& collection,
                                                 platform::IndexPath indexPath) {
  auto tile = std::dynamic_pointer_cast<PhotoCollectionViewCell>(collection.cellForItem(indexPath));
  auto review = platform::UIStoryboard::named("PhotosView")->instantiateViewController("PhotoReviewViewController");
  if (!review) return;
  if (auto* target = dynamic_cast<PhotoReviewTarget*>(review.get())) {
    PhotoReviewValues values;
    values.showingImage = tile ? tile->fullSizePicture() : nullptr;
    values.showRetakeButton = false;
    values.photoName = "";
    target->preparePhotoReview(values);
  }
  review->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  viewModel->openReviewController(std::move(review));
}

void PhotoDetailsViewController::selectSectionFlag(GallerySection section) {
  isFullBody = section == GallerySection::fullBody;
  isCloseUp = section == GallerySection::headAndNeck;
  isOptional = section == GallerySection::lowerBody;
  isAffectedArea = section == GallerySection::closeUp;
  isSection5 = section == GallerySection::upperBody;
  isAdditional = section == GallerySection::additional;
}

void PhotoDetailsViewController::presentReview(std::shared_ptr<platform::UIViewController> review) {
  if (auto navigation = navigationController()) navigation->present(review, false);
}

void PhotoDetailsViewController::openNotifications() { pushScene(*this, "Main", "NotificationsViewController"); }

void PhotoDetailsViewController::backAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
