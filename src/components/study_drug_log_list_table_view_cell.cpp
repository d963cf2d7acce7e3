/*
 * Builds the whole view tree of the row in its constructor: a white card on a clear cell, two
 * labels down the card's left and a cyan box at its right holding two centered ones. Only frames,
 * colors, fonts and wrapping are set here; the texts are left to whoever fills the row through the
 * public members.
 */
#include "src/components/study_drug_log_list_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

// The parameter hides the class constant of the same name, so the base gets the identifier the
// caller passed.
StudyDrugLogListTableViewCell::StudyDrugLogListTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      contentsView(std::make_shared<platform::UIView>(CGRect{12, 6, 366, 76})),
      notiTitleLbl(std::make_shared<platform::UILabel>(CGRect{12, 8, 256, 30})),
      desLbl(std::make_shared<platform::UILabel>(CGRect{12, 42, 256, 24})),
      dateLbl(std::make_shared<platform::UILabel>(CGRect{0, 8, 76, 28})),
      monthLbl(std::make_shared<platform::UILabel>(CGRect{0, 36, 76, 22})),
      dateView(std::make_shared<platform::UIView>(CGRect{280, 6, 76, 64})) {
  // The card's frame leaves equal margins in this size: 12 + 366 + 12 = 390 across and 6 + 76 + 6
  // = 88 down.
  setFrame(CGRect{0, 0, 390, 88});
  setBackgroundColor(platform::UIColor::clear());
  contentsView->setBackgroundColor(platform::UIColor::white());
  dateView->setBackgroundColor(appCyan());
  notiTitleLbl->setFont(screenFont("Roboto-Medium", 20));
  notiTitleLbl->setTextColor(appNavy());
  // Long titles wrap and the row grows to them.
  notiTitleLbl->setNumberOfLines(0);
  desLbl->setFont(screenFont("Roboto-Regular", 14));
  desLbl->setTextColor(appNavy());
  for (const auto& label : {dateLbl, monthLbl}) {
    label->setTextColor(platform::UIColor::white());
    label->setTextAlignment(platform::NSTextAlignment::center);
    dateView->addSubview(label);
  }
  dateLbl->setFont(screenFont("Roboto-Bold", 18));
  monthLbl->setFont(screenFont("Roboto-Regular", 14));
  setWhiteBorder(*dateView, 5);
  contentsView->addSubview(notiTitleLbl);
  contentsView->addSubview(desLbl);
  contentsView->addSubview(dateView);
  contentView()->addSubview(contentsView);
}

}  // namespace app
