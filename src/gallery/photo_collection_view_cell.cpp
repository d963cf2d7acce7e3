#include "src/gallery/photo_collection_view_cell.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/components/stored_picture_request.h"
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
  pictureBytes_.reset();
  if (isAffectedArea) return loadAffectedAreaImage();
  loadSurveyImage();
}

void PhotoCollectionViewCell::loadSurveyImage() { load(false); }

void PhotoCollectionViewCell::loadAffectedAreaImage() { load(true); }

void PhotoCollectionViewCell::load(bool affectedArea) {
  activityIndicator->startAnimating();
  const std::uint64_t filling = ++filling_;
  requestStoredPicture<PhotoCollectionViewCell>(
      sharedAs<PhotoCollectionViewCell>(),
      affectedArea ? StoredPictureSource::affectedAreaImages : StoredPictureSource::surveyImages, photoPath,
      [filling](PhotoCollectionViewCell& self, PictureReply reply) {
        // The tile shows another photograph by now: this picture is not its own.
        if (self.filling_ != filling) return;
        self.handleImageResponse(reply.bytes, reply.errorText);
      },
      pictureQueue);
}

void PhotoCollectionViewCell::handleImageResponse(const std::optional<platform::Data>& data,
                                                  const std::optional<std::string>& errorText) {
  showDownloadedPicture(*imageView, *activityIndicator, data, errorText);
  if (imageView->image()) pictureBytes_ = data;
}

std::shared_ptr<platform::UIImage> PhotoCollectionViewCell::fullSizePicture() const {
  return pictureBytes_ ? platform::UIImage::fromData(*pictureBytes_) : imageView->image();
}

}  // namespace app
