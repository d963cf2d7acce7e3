#include "src/photographs/instructions_table_view_cell.h"

#include "platform/ui/nib.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

InstructionsTableViewCell::InstructionsTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      contentsView(std::make_shared<platform::UIView>(CGRect{16, 8, 358, 64})),
      studyTitleLbl(std::make_shared<platform::UILabel>(CGRect{16, 8, 280, 48})),
      checkBoxImg(std::make_shared<platform::UIImageView>(CGRect{0, 0, 28, 28})),
      checkBoxView(std::make_shared<platform::UIView>(CGRect{314, 18, 28, 28})),
      arrowFrwdImg(std::make_shared<platform::UIImageView>(CGRect{314, 18, 28, 28})) {
  setFrame(CGRect{0, 0, 390, 80});
  setBackgroundColor(platform::UIColor::clear());
  contentsView->setBackgroundColor(platform::UIColor::white());
  studyTitleLbl->setNumberOfLines(0);
  studyTitleLbl->setAccessibilityIdentifier("studyTitleLbl");
  checkBoxImg->setImage(platform::UIImage::named("checkbox-filled"));
  checkBoxImg->setAccessibilityIdentifier("sectionComplete");
  arrowFrwdImg->setImage(platform::UIImage::named("down"));
  arrowFrwdImg->setAccessibilityIdentifier("sectionOpen");
  checkBoxView->addSubview(checkBoxImg);
  contentsView->addSubview(studyTitleLbl);
  contentsView->addSubview(checkBoxView);
  contentsView->addSubview(arrowFrwdImg);
  contentView()->addSubview(contentsView);
}

void InstructionsTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  setupCell();
}

void InstructionsTableViewCell::setupCell() {
  studyTitleLbl->setFont(screenFont("Roboto-Regular", 20));
  studyTitleLbl->setTextColor(appNavy());
  setWhiteBorder(*contentsView, 8);
  addShadow(*contentsView, platform::UIColor::lightGray(), 1, 1, 4, 0.4f);
  arrowFrwdImg->setTintColor(platform::UIColor::lightGray());
}

void registerInstructionsTableViewCellNib() {
  platform::UINib::registerNib(InstructionsTableViewCell::nibName, [](platform::UIResponder*) {
    return std::make_shared<InstructionsTableViewCell>(platform::UITableViewCell::Style::defaultStyle,
                                                       InstructionsTableViewCell::nibName);
  });
}

}  // namespace app
