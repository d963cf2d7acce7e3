#pragma once

#include <memory>
#include <string>

#include "platform/ui/nib.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// Registers the nib of an answer cell under its class name: the cell builds its outlets when
// made, and the nib wakes it so it styles them.
template <class Cell>
void registerAnswerCellNib(const std::string& name) {
  platform::UINib::registerNib(name, [name](platform::UIResponder*) {
    return std::make_shared<Cell>(platform::UITableViewCell::Style::defaultStyle, name);
  });
}

}  // namespace app
