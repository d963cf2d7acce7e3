/*
 * Registers a builder that nests a label in a card in the cell's content view, then styles and
 * lays out both. The cell points to them weakly, so their parent views keep them alive, and each
 * later use locks the pointer first and skips a view that is gone.
 */
#include "src/components/ques_table_view_cell.h"

#include "platform/ui/nib.h"
#include "src/base/palette.h"

namespace app {

void QuesTableViewCell::registerNib() {
  platform::UINib::registerNib(identifier, [](platform::UIResponder*) {
    auto cell = std::make_shared<QuesTableViewCell>(Style::defaultStyle, identifier);
    auto main = std::make_shared<platform::UIView>();
    auto label = std::make_shared<platform::UILabel>();
    label->setNumberOfLines(0);
    main->addSubview(label);
    cell->contentView()->addSubview(main);
    cell->mainView = main;
    cell->questLbl = label;
    return cell;
  });
}

void QuesTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  auto label = questLbl.lock();
  if (!label) return;
  // Without the font the label keeps the one it has, and still takes the colour.
  if (auto font = platform::UIFont::named("Roboto-Regular", 20)) label->setFont(*font);
  label->setTextColor(appNavy());
}

void QuesTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  auto main = mainView.lock();
  if (!main) return;
  main->setFrame(contentView()->bounds().insetBy(16, 8));
  // Measured from the card just sized, so the text sits 24 in from the content view's sides and 12
  // from its top and bottom.
  if (auto label = questLbl.lock()) label->setFrame(main->bounds().insetBy(8, 4));
}

}  // namespace app
