#include "src/diaries/photos_diary_table_view_cell.h"

#include "platform/foundation/log.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"
#include "src/network/data_view_model.h"
#include "src/network/router.h"

namespace app {

using platform::CGRect;

std::map<std::string, std::shared_ptr<platform::UIImage>>& diaryImageCache() {
  static std::map<std::string, std::shared_ptr<platform::UIImage>> cache;
  return cache;
}

PhotosDiaryTableViewCell::PhotosDiaryTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      containerView(std::make_shared<platform::UIView>(CGRect{8, 6, 326, 236})),
      titleLbl(std::make_shared<platform::UILabel>(CGRect{12, 8, 302, 28})),
      affecedAreaImgView(std::make_shared<platform::UIImageView>(CGRect{12, 42, 302, 184})) {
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
}

void PhotosDiaryTableViewCell::configure(const std::string& imagePath, const std::string& title, int expectedTag) {
  reloadImage(imagePath, expectedTag);
  titleLbl->setText(title);
}

void PhotosDiaryTableViewCell::reloadImage(const std::string& imagePath, int expectedTag) {
  affecedAreaImgView->setImage(nullptr);
  const auto& cache = diaryImageCache();
  if (auto cached = cache.find(imagePath); cached != cache.end()) return affecedAreaImgView->setImage(cached->second);
  loadImage(imagePath, expectedTag);
}

void PhotosDiaryTableViewCell::loadImage(const std::string& imagePath, int expectedTag) {
  std::weak_ptr<PhotosDiaryTableViewCell> weak = sharedAs<PhotosDiaryTableViewCell>();
  Router router;
  router.requestData(
      WebApiType::UserPhotoDiary({{"imagePath", imagePath}}),
      [weak, imagePath, expectedTag](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
        DataViewModel::passPhotoDiaryImageData(
            body, response, failure,
            [weak, imagePath, expectedTag](std::optional<platform::Data> bytes, std::optional<FailureModel>,
                                           std::optional<std::string> errorText) {
              if (auto self = weak.lock()) self->handleImageReply(bytes, errorText, imagePath, expectedTag);
            });
      });
}

void PhotosDiaryTableViewCell::handleImageReply(const std::optional<platform::Data>& bytes,
                                                const std::optional<std::string>& errorText,
                                                const std::string& imagePath, int expectedTag) {
  if (errorText) return showAlert(*errorText, "", "Retry");
  if (!bytes || affecedAreaImgView->tag() != expectedTag) return;
  auto picture = platform::UIImage::fromData(*bytes);
  affecedAreaImgView->setImage(picture);
  if (picture) diaryImageCache()[imagePath] = picture;
}

}  // namespace app
