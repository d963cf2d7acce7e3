/*
 * Lays out a table row of two stacked labels and leaves their texts empty for the table's data
 * source to fill.
 */
#include "src/adverse_events/view_side_effect_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"

namespace app {

using platform::CGRect;

ViewSideEffectTableViewCell::ViewSideEffectTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      questionTitle(makeLabel(CGRect{16, 8, 310, 24}, "", "questionTitle")),
      questionAnswer(makeLabel(CGRect{16, 36, 310, 44}, "", "questionAnswer")) {
  // The question ends at 8 + 24 = 32 and the answer spans 36 to 80, leaving 8 points below. The
  // table's rowHeight is also 88, so change both together.
  setFrame(CGRect{0, 0, 342, 88});
  questionTitle->setFont(screenFont("Roboto-Medium", 18));
  questionTitle->setTextColor(appNavy());
  questionAnswer->setFont(screenFont("Roboto-Regular", 16));
  questionAnswer->setTextColor(appNavy());
  contentView()->addSubview(questionTitle);
  contentView()->addSubview(questionAnswer);
}

}  // namespace app
