/*
 * Lays out one question and its answer in a white card whose height follows the wrapped texts.
 * heightFor measures on throwaway labels, so it needs no cell, while show measures on the cell's
 * own labels and then places them. The two must agree on fonts, width and spacing, or the card no
 * longer fits its row.
 */
#include "src/account/profile_quest_table_view_cell.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/nib.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"

namespace app {

using platform::CGRect;

namespace {

constexpr double textLeft = 56;
constexpr double textWidth = 310;

std::shared_ptr<platform::UILabel> questionLabel() {
  auto label = makeLabel(CGRect{textLeft, 8, textWidth, 28}, "", "questTitleLbl");
  label->setFont(screenFont("Roboto-Medium", 20));
  return label;
}

std::shared_ptr<platform::UILabel> answerLabel() {
  auto label = makeLabel(CGRect{textLeft, 40, textWidth, 24}, "", "ansLbl");
  label->setFont(screenFont("Roboto-Regular", 16));
  return label;
}

double textHeight(const std::shared_ptr<platform::UILabel>& label, const std::optional<std::string>& text) {
  // Zero lifts the line limit so the text wraps at textWidth, and rounding the height up keeps a
  // fraction of a point from clipping the last line. The label keeps the text, which is how show
  // fills its labels.
  label->setNumberOfLines(0);
  label->setText(text.value_or(""));
  return std::ceil(label->sizeThatFits(platform::CGSize{textWidth, 10000}).height);
}

}  // namespace

ProfileQuestTableViewCell::ProfileQuestTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      contentsView(std::make_shared<platform::UIView>(CGRect{12, 4, 366, 72})),
      questTitleLbl(questionLabel()),
      ansLbl(answerLabel()),
      questNoLbl(makeLabel(CGRect{12, 8, 40, 28}, "", "questNoLbl")) {
  setFrame(CGRect{0, 0, 390, 80});
  contentsView->setBackgroundColor(platform::UIColor::white());
  contentsView->layer()->cornerRadius = 8;
  contentsView->addSubview(questNoLbl);
  contentsView->addSubview(questTitleLbl);
  contentsView->addSubview(ansLbl);
  contentView()->addSubview(contentsView);
}

void ProfileQuestTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  questNoLbl->setFont(screenFont("Roboto-Medium", 20));
  questNoLbl->setTextColor(appNavy());
  // The answer and question fonts repeat those of the label factories, which heightFor measures
  // with; a size changed here alone would give rows that do not fit their texts.
  ansLbl->setFont(screenFont("Roboto-Regular", 16));
  ansLbl->setTextColor(platform::UIColor::darkGray());
  questTitleLbl->setFont(screenFont("Roboto-Medium", 20));
  questTitleLbl->setTextColor(appNavy());
}

double ProfileQuestTableViewCell::heightFor(const std::optional<std::string>& question,
                                            const std::optional<std::string>& answer) {
  // With both texts at their minimums this is 8 + 28 + 6 + 22 + 16 = 80: the card of 72 that show
  // sets, plus 4 above and 4 below it.
  return 8 + std::max(28.0, textHeight(questionLabel(), question)) + 6 +
         std::max(22.0, textHeight(answerLabel(), answer)) + 16;
}

void ProfileQuestTableViewCell::show(int row, const std::optional<std::string>& question,
                                     const std::optional<std::string>& answer) {
  questNoLbl->setText(std::to_string(row + 1) + ".");
  const double questionHeight = std::max(28.0, textHeight(questTitleLbl, question));
  const double answerHeight = std::max(22.0, textHeight(ansLbl, answer));
  questTitleLbl->setFrame(CGRect{textLeft, 8, textWidth, questionHeight});
  // The 14 is the 8 above the question plus a gap of 6, so below a question 56 high the answer
  // starts at 70.
  ansLbl->setFrame(CGRect{textLeft, 14 + questionHeight, textWidth, answerHeight});
  contentsView->setFrame(CGRect{12, 4, 366, questionHeight + answerHeight + 22});
}

void registerProfileQuestTableViewCellNib() {
  platform::UINib::registerNib(ProfileQuestTableViewCell::nibName, [](platform::UIResponder*) {
    return std::make_shared<ProfileQuestTableViewCell>(platform::UITableViewCell::Style::defaultStyle,
                                                       ProfileQuestTableViewCell::nibName);
  });
}

}  // namespace app
