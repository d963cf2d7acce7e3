#include "platform/ui/rendering/shape_drawing.h"
#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"
#include "platform/ui/tables/table_view_cell.h"

namespace platform {

namespace {

// The accessory centred in the box at the row's right end.
void drawAccessory(const UITableViewCell& cell, const CGRect& box, CGContext& context) {
  const CGPoint c{box.midX(), box.midY()};
  CGPath path;
  switch (cell.accessoryType) {
    case UITableViewCell::AccessoryType::none:
      return;
    case UITableViewCell::AccessoryType::checkmark:
      path.moveTo({c.x - 7, c.y});
      path.addLineTo({c.x - 2, c.y + 5});
      path.addLineTo({c.x + 7, c.y - 6});
      strokeShape(context, path, cell.tintColor(), 2);
      return;
    case UITableViewCell::AccessoryType::disclosureIndicator:
      path.moveTo({c.x - 3, c.y - 7});
      path.addLineTo({c.x + 3, c.y});
      path.addLineTo({c.x - 3, c.y + 7});
      strokeShape(context, path, UIColor::systemGray3(), 2);
      return;
    case UITableViewCell::AccessoryType::detailButton:
    case UITableViewCell::AccessoryType::detailDisclosureButton: {
      const CGRect ring{c.x - 10, c.y - 10, 20, 20};
      strokeRoundedRect(context, ring, 10, cell.tintColor(), 1.5);
      const UIFont font = UIFont::boldSystemFont(13);
      drawLines({"i"}, font, cell.tintColor(), NSTextAlignment::center, ring, context);
      return;
    }
  }
}

}  // namespace

void drawTableViewCell(const UITableViewCell& cell, CGContext& context, const CGRect& bounds) {
  const bool marked = cell.isSelected() || cell.isHighlighted();
  if (marked && cell.selectionStyle != UITableViewCell::SelectionStyle::none) {
    context.setFillColor(UIColor::systemGray5());
    context.fill(bounds);
  }
  const CGFloat width = UITableViewCell::accessoryWidth;
  drawAccessory(cell, {bounds.maxX() - width, bounds.minY(), width - 8, bounds.size.height}, context);
}

}  // namespace platform
