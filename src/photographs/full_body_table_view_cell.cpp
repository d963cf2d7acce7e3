/*
 * Builds a table row in code as a white card with a picture, a title and an arrow, and makes it
 * available under a nib name. The constructor creates and places the views, while fonts, border
 * and shadows wait for setupCell(), which awakeFromNib() calls. A cell constructed directly
 * therefore has its layout but not its styling until one of those runs.
 */
#include "src/photographs/full_body_table_view_cell.h"

#include "platform/ui/nib.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

FullBodyTableViewCell::FullBodyTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      contentsView(std::make_shared<platform::UIView>(CGRect{16, 6, 358, 52})),
      titleLabel(std::make_shared<platform::UILabel>(CGRect{56, 2, 250, 48})),
      arrowImage(std::make_shared<platform::UIImageView>(CGRect{314, 12, 28, 28})),
      arrowButton(std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::custom)),
      imagesView(std::make_shared<platform::UIView>(CGRect{8, 8, 36, 36})),
      bodyImageView(std::make_shared<platform::UIImageView>(CGRect{0, 0, 36, 36})),
      uploadImg(std::make_shared<platform::UIImageView>(CGRect{60, 60, 36, 36})),
      uploadtextlbl(std::make_shared<platform::UILabel>(CGRect{104, 60, 200, 36})) {
  // The card is 52 high at offset 6, leaving 6 points above and below in the 64-point row; its
  // sides leave 16 points each (390 - 358 = 32).
  setFrame(CGRect{0, 0, 390, 64});
  setBackgroundColor(platform::UIColor::clear());
  contentsView->setBackgroundColor(platform::UIColor::white());
  titleLabel->setNumberOfLines(2);
  titleLabel->setAccessibilityIdentifier("titleLabel");
  arrowImage->setAccessibilityIdentifier("arrowImage");
  // The 44-point button is centred on the 28-point arrow, both around (328, 26), which gives a
  // larger touch area than the picture.
  arrowButton->setFrame(CGRect{306, 4, 44, 44});
  uploadtextlbl->setText("Upload photo");
  imagesView->addSubview(bodyImageView);
  // The list order is the stacking order: the button follows the arrow so that it lies on top and
  // receives the touch. The explicit element type lets the different view classes share one list.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           imagesView, titleLabel, arrowImage, arrowButton, uploadImg, uploadtextlbl}) {
    contentsView->addSubview(child);
  }
  contentView()->addSubview(contentsView);
}

void FullBodyTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  setupCell();
}

void FullBodyTableViewCell::setupCell() {
  titleLabel->setFont(screenFont("Roboto-Regular", 20));
  titleLabel->setTextColor(appNavy());
  setWhiteBorder(*contentsView, 8);
  addShadow(*contentsView, platform::UIColor::lightGray(), 1, 1, 4, 0.4f);
  addShadow(*imagesView, platform::UIColor::lightGray(), 1, 1, 10, 0.4f);
}

// Has to run before a table looks this nib up by name. The factory uses the same name as the reuse
// identifier, so the cells it makes can be dequeued under it.
void registerFullBodyTableViewCellNib() {
  platform::UINib::registerNib(FullBodyTableViewCell::nibName, [](platform::UIResponder*) {
    return std::make_shared<FullBodyTableViewCell>(platform::UITableViewCell::Style::defaultStyle,
                                                   FullBodyTableViewCell::nibName);
  });
}

}  // namespace app
