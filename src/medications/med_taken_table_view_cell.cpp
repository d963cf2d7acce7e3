#include "src/medications/med_taken_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/styling.h"

namespace app {

MedTakenTableViewCell::MedTakenTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      containerView(std::make_shared<platform::UIView>(platform::CGRect{12, 6, 318, 60})),
      medNameLbl(std::make_shared<platform::UILabel>(platform::CGRect{12, 6, 294, 48})) {
  setFrame(platform::CGRect{0, 0, 390, 72});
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
