/*
 * Connects the table to FullBodyViewModel: rows are drawn from the model's title, tick and
 * expanded state, and taps go back through it. A tap on an untaken view leaves by chooseView,
 * while expanding changes the model and calls reload; the owning screen sets both callbacks.
 */
#include "src/photographs/full_body_view_rows.h"

#include <numbers>

#include "src/photographs/full_body_table_view_cell.h"
#include "src/photographs/instruction_colors.h"

namespace app {

int FullBodyViewRows::numberOfRowsInSection(platform::UITableView&, int) { return model_->rowCount(); }

std::shared_ptr<platform::UITableViewCell> FullBodyViewRows::cellForRowAt(platform::UITableView& table,
                                                                          platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<FullBodyTableViewCell>(FullBodyTableViewCell::nibName, indexPath);
  if (!cell) return std::make_shared<platform::UITableViewCell>();
  const int row = indexPath.row;
  const bool expanded = row == model_->selectedCell;
  cell->contentsView->layer()->borderColor = assetColor("chat_header_color");
  cell->imagesViewHeight = 0;
  cell->arrowImage->setImage(platform::UIImage::named(expanded ? "up" : "down"));
  cell->contentsView->layer()->borderWidth = expanded ? 1 : 0;
  cell->uploadImg->setHidden(!expanded);
  cell->uploadtextlbl->setHidden(!expanded);
  // Turns the arrow by 270 degrees. It is set on each fill because a reused row may still carry
  // the identity transform of a tick.
  cell->arrowImage->setTransform(platform::CGAffineTransform::rotation(3 * std::numbers::pi / 2));
  cell->titleLabel->setText(model_->rowTitle(row));
  // The action reads the row from this tag, so a reused button speaks for the row it now shows.
  cell->arrowButton->setTag(row);
  cell->arrowButton->setUserInteractionEnabled(false);
  std::weak_ptr<FullBodyViewRows> weak = weak_from_this();
  // A reused row keeps its button: one action per list, however often the row is filled.
  cell->arrowButton->removeTarget(this, platform::UIControlEventTouchUpInside);
  cell->arrowButton->addTarget(
      this,
      [weak](platform::UIControl& sender) {
        auto self = weak.lock();
        if (!self) return;
        self->model_->toggleExpanded(sender.tag());
        self->reload();
      },
      platform::UIControlEventTouchUpInside);
  cell->bodyImageView->setImage(platform::UIImage::named("placeholderImg"));
  // Comes after the arrow is set, as the tick replaces it on the same image view.
  if (model_->isRowCaptured(row)) {
    cell->arrowImage->setImage(platform::UIImage::named("checkbox-filled"));
    cell->arrowImage->setTransform(platform::CGAffineTransform::identity());
  }
  return cell;
}

void FullBodyViewRows::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  // The row is sent zero-based, so the first is "0", unlike the one-based numbers isRowCaptured
  // accepts.
  if (model_->chooseRow(indexPath.row)) chooseView(std::to_string(indexPath.row));
}

platform::CGFloat FullBodyViewRows::heightForRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  return model_->rowHeight(indexPath.row);
}

}  // namespace app
