#include "src/diaries/my_diary_table_source.h"

#include "src/diaries/diary_texts.h"
#include "src/diaries/photos_diary_table_view_cell.h"

namespace app {

int MyDiaryTableSource::numberOfRowsInSection(platform::UITableView&, int) { return model_->shownCount(); }

std::shared_ptr<platform::UITableViewCell> MyDiaryTableSource::cellForRowAt(platform::UITableView& table,
                                                                            platform::IndexPath indexPath) {
  const int row = indexPath.row;
  if (model_->showIndex == MyDiaryViewModel::photoList) {
    auto cell = table.dequeueReusableCell<PhotosDiaryTableViewCell>(PhotosDiaryTableViewCell::nibName, indexPath);
    cell->affecedAreaImgView->setImage(nullptr);
    cell->affecedAreaImgView->setTag(row);
    const auto* entry = model_->photoEntry(row);
    if (entry && !entry->title.empty()) cell->configure(entry->filePath.value_or(""), entry->title, row);
    return cell;
  }
  if (model_->showIndex == MyDiaryViewModel::noteList) {
    auto cell = table.dequeueReusableCell<NotesDiaryTableViewCell>(NotesDiaryTableViewCell::nibName, indexPath);
    const auto* note = model_->noteEntry(row);
    if (!note || !note->title) return cell;
    cell->showDay(splitEntryDate(note->date));
    cell->cellTitleLbl->setText(*note->title);
    return cell;
  }
  if (const auto* kept = model_->keptRecording(row)) {
    auto cell = table.dequeueReusableCell<KeptRecordingTableViewCell>(KeptRecordingTableViewCell::nibName, indexPath);
    cell->show(*kept, keptRecordingOwner);
    return cell;
  }
  auto cell = table.dequeueReusableCell<VoiceDiaryTableViewCell>(VoiceDiaryTableViewCell::nibName, indexPath);
  const auto* entry = model_->voiceEntry(row);
  if (!entry || !entry->title) return cell;
  cell->showDay(splitEntryDate(entry->date));
  cell->desLbl->setText(durationText(static_cast<double>(entry->duration.value_or(0))));
  cell->cellTitleLbl->setText(*entry->title);
  return cell;
}

void MyDiaryTableSource::didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) {
  const int row = indexPath.row;
  if (model_->showIndex == MyDiaryViewModel::voiceList) {
    if (const auto* entry = model_->openVoiceEntry(row)) model_->reloadScreen(*entry, model_->totalTime);
  } else if (model_->showIndex == MyDiaryViewModel::photoList) {
    auto cell = std::dynamic_pointer_cast<PhotosDiaryTableViewCell>(table.cellForRow(indexPath));
    if (cell) model_->openReviewController(cell->fullSizePicture());
  } else if (model_->showIndex == MyDiaryViewModel::noteList) {
    if (const auto* note = model_->noteEntry(row)) model_->reloadScreenForNotes(*note);
  }
}

}  // namespace app
