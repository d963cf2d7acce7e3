/*
 * Builds a row whose card holds the question on the left and the "palm" picture on the right. The
 * constructor creates and nests the views, waking sets the font and colour, and each layout pass
 * works the frames out again from the content view's size.
 */
#include "src/components/ques_image_table_view_cell.h"

#include "platform/graphics/image.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"

namespace app {

using platform::CGRect;

QuesImageTableViewCell::QuesImageTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)),
      mainView(std::make_shared<platform::UIView>()),
      questLbl(std::make_shared<platform::UILabel>()),
      palmImgView(std::make_shared<platform::UIImageView>()) {
  setFrame(CGRect{0, 0, 390, 140});
  questLbl->setNumberOfLines(0);
  palmImgView->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  palmImgView->setImage(platform::UIImage::named("palm"));
  mainView->addSubview(questLbl);
  mainView->addSubview(palmImgView);
  contentView()->addSubview(mainView);
}

void QuesImageTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  questLbl->setFont(screenFont("Roboto-Regular", 20));
  questLbl->setTextColor(appNavy());
}

void QuesImageTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  // The card is sized first, since both frames below are measured from its bounds.
  mainView->setFrame(contentView()->bounds().insetBy(16, 8));
  const CGRect card = mainView->bounds();
  palmImgView->setFrame(CGRect{card.width() - 96, 8, 88, card.height() - 16});
  // The 112 is the left margin of 8, the picture's 96 and a gap of 8: in a card 358 wide the label
  // ends at 254 and the picture starts at 262.
  questLbl->setFrame(CGRect{8, 4, card.width() - 112, card.height() - 8});
}

}  // namespace app
