#include "src/gallery/custom_week_view.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/components/stored_picture_request.h"
#include "src/gallery/gallery_requests.h"

namespace app {

using platform::CGRect;

CustomWeekView::CustomWeekView(CGRect frame)
    : platform::UIView(frame),
      imageView(std::make_shared<platform::UIImageView>(CGRect{0, 0, width, 140})),
      activityIndicator(std::make_shared<platform::UIActivityIndicatorView>()),
      imageName(std::make_shared<platform::UILabel>(CGRect{0, 142, width, 36})) {
  setBackgroundColor(platform::UIColor::white());
  imageView->setContentMode(platform::UIViewContentMode::scaleAspectFill);
  imageView->setClipsToBounds(true);
  imageView->setBackgroundColor(appLightGray());
  activityIndicator->setFrame(CGRect{width / 2 - 10, 60, 20, 20});
  activityIndicator->setHidesWhenStopped(true);
  imageName->setFont(screenFont("Roboto-Regular", 12));
  imageName->setTextColor(appNavy());
  imageName->setNumberOfLines(2);
  imageName->setTextAlignment(platform::NSTextAlignment::center);
  imageName->setAccessibilityIdentifier("imageName");
}

std::shared_ptr<CustomWeekView> CustomWeekView::make(CGRect frame) {
  auto thumbnail = std::make_shared<CustomWeekView>(frame);
  thumbnail->loadFromNib();
  return thumbnail;
}

void CustomWeekView::loadFromNib() {
  view = std::make_shared<platform::UIView>(bounds());
  view->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  view->addSubview(imageView);
  view->addSubview(activityIndicator);
  view->addSubview(imageName);
  addSubview(view);
}

void CustomWeekView::configure(const std::string& path, const std::string& caption) {
  photoPath = path;
  photoName = caption;
  imageName->setText(caption);
  loadImage();
}

void CustomWeekView::loadImage() {
  activityIndicator->startAnimating();
  requestStoredPicture<CustomWeekView>(sharedAs<CustomWeekView>(), StoredPictureSource::surveyImages, photoPath,
                                       [](CustomWeekView& self, PictureReply reply) {
                                         self.handleImageResponse(reply.bytes, reply.errorText);
                                       },
                                       pictureQueue);
}

void CustomWeekView::handleImageResponse(const std::optional<platform::Data>& data,
                                         const std::optional<std::string>& errorText) {
  showDownloadedPicture(*imageView, *activityIndicator, data, errorText);
}

}  // namespace app
