#include "src/medications/med_taken_table_source.h"

#include "src/medications/med_taken_table_view_cell.h"
#include "src/medications/medication_title.h"

namespace app {

int MedTakenTableSource::numberOfRowsInSection(platform::UITableView&, int) {
  const auto* list = model_->shownList();
  return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<platform::UITableViewCell> MedTakenTableSource::cellForRowAt(platform::UITableView& table,
                                                                             platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<MedTakenTableViewCell>(MedTakenTableViewCell::nibName, indexPath);
  const Archived* entry = model_->shownEntry(indexPath.row);
  if (!cell || !entry) return cell;
  cell->medNameLbl->setAttributedText(medicationTitle(*entry));
  cell->medNameLbl->setAccessibilityLabel(entry->medicineName.value_or("") + ", " + entry->type.value_or(""));
  cell->accessoryType = model_->rowsOpen() ? platform::UITableViewCell::AccessoryType::disclosureIndicator
                                           : platform::UITableViewCell::AccessoryType::none;
  return cell;
}

void MedTakenTableSource::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  if (!model_->rowsOpen()) return;
  if (const Archived* entry = model_->shownEntry(indexPath.row)) openEntry(*entry);
}

}  // namespace app
