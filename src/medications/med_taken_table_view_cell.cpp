#include "src/medications/med_taken_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/styling.h"

namespace app {

MedTakenTableViewCell::MedTakenTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      containerView(std::make_shared<platform::UIView>(platform::CGRect{12, 6, 366, 60})),
      medNameLbl(std::make_shared<platform::UILabel>(platform::CGRect{12, 6, 342, 48})) {
  setFrame(platform::CGRect{0, 0, 390, 72});
  // The card follows the content view, which leaves the row's right end to the chevron.
  containerView->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  medNameLbl->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  setBackgroundColor(platform::UIColor::clear());
  containerView->setBackgroundColor(platform::UIColor::white());
  medNameLbl->setNumberOfLines(0);
  medNameLbl->setTextColor(appNavy());
  medNameLbl->setAccessibilityIdentifier("medNameLbl");
  containerView->addSubview(medNameLbl);
  contentView()->addSubview(containerView);
  setWhiteBorder(*containerView, 5);
}

}  // namespace app
