/*
 * Draws one study as a white card with a title, a description and a button, and reports a tap on
 * that button. The constructor builds the views, awakeFromNib styles them and connects the button,
 * and layoutSubviews fits the card to the row. The table's side has to set selIndex and delegate,
 * or a tap does nothing.
 */
#include "src/enrolment/list_of_studies_table_view_cell.h"

#include "platform/graphics/bezier_path.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

ListOfStudiesTableViewCell::ListOfStudiesTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      contentsView(std::make_shared<platform::UIView>(CGRect{12, 8, 350, 164})),
      studyTitleLbl(makeLabel(CGRect{16, 10, 318, 28}, "", "studyTitleLbl")),
      studyDesLbl(makeLabel(CGRect{16, 46, 318, 58}, "", "studyDesLbl")),
      screenQuesBtn(makeButton(CGRect{16, 110, 318, 42}, defaultButtonTitle, "screenQuesBtn")),
      borderView(std::make_shared<platform::UIView>(CGRect{16, 38, 48, 4})) {
  setFrame(CGRect{0, 0, 374, 180});
  setBackgroundColor(UIColor::clear());
  selectionStyle = SelectionStyle::none;
  contentsView->setBackgroundColor(UIColor::white());
  borderView->setBackgroundColor(appCyan());
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           borderView, studyTitleLbl, studyDesLbl, screenQuesBtn}) {
    contentsView->addSubview(child);
  }
  contentView()->addSubview(contentsView);
}

void ListOfStudiesTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  // Half the height as radius gives the bar round ends: 4 points high, so a radius of 2.
  roundCorners(*borderView, platform::UIRectCornerAllCorners, borderView->bounds().height() / 2);
  styleButton(*screenQuesBtn, 8, appCyan(), UIColor::white());
  screenQuesBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 16));
  studyDesLbl->setFont(screenFont("Roboto-Regular", 14));
  studyDesLbl->setTextColor(appNavy());
  studyTitleLbl->setFont(screenFont("Roboto-Bold", 20));
  studyTitleLbl->setTextColor(appNavy());
  setWhiteBorder(*contentsView, 8);
  addShadow(*contentsView, UIColor::darkGray(), 1, 1, 6, 0.5f);
  screenQuesBtn->addTarget(sharedAs<ListOfStudiesTableViewCell>(), &ListOfStudiesTableViewCell::screeningQuesBtnAction,
                           platform::UIControlEventTouchUpInside);
}

void ListOfStudiesTableViewCell::layoutSubviews() {
  platform::UITableViewCell::layoutSubviews();
  // Keeps the constructor's margins of 12 and 8 at whatever size the table gives the row: 374 by
  // 180 yields a card of 350 by 164. The views inside the card keep their own frames.
  contentsView->setFrame(CGRect{12, 8, bounds().width() - 24, bounds().height() - 16});
}

void ListOfStudiesTableViewCell::screeningQuesBtnAction() {
  auto listener = delegate.lock();
  if (!selIndex || !listener) return;
  // selIndex counts from zero and the listener expects a position from one, so the first row
  // reports 1.
  listener->selectStudy(*selIndex + 1);
}

}  // namespace app
