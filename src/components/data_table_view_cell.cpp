#include "src/components/data_table_view_cell.h"

#include "platform/ui/nib.h"

namespace app {

void DataTableViewCell::registerNib() {
  platform::UINib::registerNib(identifier, [](platform::UIResponder*) {
    auto cell = std::make_shared<DataTableViewCell>(Style::defaultStyle, identifier);
    cell->mBgView = std::make_shared<platform::UIView>();
    cell->mImage = std::make_shared<platform::UIImageView>();
    cell->mImage->setContentMode(platform::UIViewContentMode::scaleAspectFit);
    cell->mText = std::make_shared<platform::UILabel>();
    cell->mBgView->addSubview(cell->mImage);
    cell->mBgView->addSubview(cell->mText);
    cell->contentView()->addSubview(cell->mBgView);
    return cell;
  });
}

void DataTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  if (!mBgView) return;
  mBgView->setFrame(contentView()->bounds().insetBy(16, 6));
  const platform::CGRect bg = mBgView->bounds();
  const platform::CGFloat side = bg.size.height - 16;
  if (mImage) mImage->setFrame({{12, 8}, {side, side}});
  if (mText) mText->setFrame({{side + 24, 0}, {bg.size.width - side - 36, bg.size.height}});
}

}  // namespace app
