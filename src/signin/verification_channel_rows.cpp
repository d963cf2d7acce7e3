/*
 * Fills the verification channel table from the shared view model and hands each tapped row's
 * index back to it, keeping no row state of its own.
 */
#include "src/signin/verification_channel_rows.h"

#include "src/signin/recieve_code_table_view_cell.h"

namespace app {

int VerificationChannelRows::numberOfRowsInSection(platform::UITableView&, int) { return model_->rowCount(); }

std::shared_ptr<platform::UITableViewCell> VerificationChannelRows::cellForRowAt(platform::UITableView& table,
                                                                                 platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<RecieveCodeTableViewCell>(RecieveCodeTableViewCell::nibName, indexPath);
  if (!cell) return std::make_shared<platform::UITableViewCell>();
  const auto row = static_cast<std::size_t>(indexPath.row);
  // Each row needs a title, as at() throws past the end. Descriptions and images may run short:
  // with two titles and one description, row 1 gets "".
  cell->titleLbl->setText(model_->titleItem.at(row));
  cell->desLbl->setText(row < model_->descItem.size() ? model_->descItem[row] : "");
  cell->titleImg->setImage(row < model_->cellImg.size() ? model_->cellImg[row] : nullptr);
  return cell;
}

void VerificationChannelRows::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  model_->selectRow(indexPath.row);
}

}  // namespace app
