#include "src/gallery/photo_collection_view_cell.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/gallery/gallery_requests.h"

namespace app {

using platform::CGRect;

PhotoCollectionViewCell::PhotoCollectionViewCell()
    : platform::UICollectionViewCell(CGRect{0, 0, 110, 160}),
      activityIndicator(std::make_shared<platform::UIActivityIndicatorView>()),
      imageView(std::make_shared<platform::UIImageView>(CGRect{0, 0, 110, 120})),
      nameLabel(std::make_shared<platform::UILabel>(CGRect{0, 122, 110, 36})) {
  setBackgroundColor(platform::UIColor::white());
  imageView->setContentMode(platform::UIViewContentMode::scaleAspectFill);
  imageView->setClipsToBounds(true);
  imageView->setBackgroundColor(appLightGray());
  activityIndicator->setFrame(CGRect{45, 50, 20, 20});
  activityIndicator->setHidesWhenStopped(true);
  nameLabel->setFont(screenFont("Roboto-Regular", 12));
  nameLabel->setTextColor(appNavy());
  nameLabel->setNumberOfLines(2);
  nameLabel->setTextAlignment(platform::NSTextAlignment::center);
  contentView()->addSubview(imageView);
  contentView()->addSubview(activityIndicator);
  contentView()->addSubview(nameLabel);
}

void PhotoCollectionViewCell::configure(const std::string& path, const std::string& caption, bool affectedArea) {
  photoPath = path;
  photoName = caption;
  isAffectedArea = affectedArea;
  nameLabel->setText(caption);
  // A reused tile would otherwise show the previous item's picture until the reply came.
  imageView->setImage(nullptr);
  if (isAffectedArea) return loadAffectedAreaImage();
  loadSurveyImage();
}

void PhotoCollectionViewCell::loadSurveyImage() { load(false); }

void PhotoCollectionViewCell::loadAffectedAreaImage() { load(true); }

void PhotoCollectionViewCell::load(bool affectedArea) {
  activityIndicator->startAnimating();
  const std::uint64_t filling = ++filling_;
  std::weak_ptr<PhotoCollectionViewCell> weak = sharedAs<PhotoCollectionViewCell>();
  requestGalleryPicture(affectedArea ? GalleryPictureSource::affectedAreaImages : GalleryPictureSource::surveyImages,
                        photoPath,
                        [weak, filling](std::optional<std::string> errorText, std::optional<platform::Data> data) {
                          auto self = weak.lock();
                          // The tile shows another photograph by now: this picture is not its own.
                          if (!self || self->filling_ != filling) return;
                          self->handleImageResponse(data, errorText);
                        });
}

void PhotoCollectionViewCell::handleImageResponse(const std::optional<platform::Data>& data,
                                                  const std::optional<std::string>& errorText) {
  showDownloadedPicture(*imageView, *activityIndicator, data, errorText);
}

}  // namespace app
