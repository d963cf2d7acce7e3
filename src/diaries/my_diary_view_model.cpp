#include "src/diaries/my_diary_view_model.h"

#include "src/diaries/diary_texts.h"

namespace app {

namespace {

template <class Entry>
const Entry* entryAt(const std::vector<Entry>& list, int row) {
  return row >= 0 && static_cast<std::size_t>(row) < list.size() ? &list[static_cast<std::size_t>(row)] : nullptr;
}

}  // namespace

void MyDiaryViewModel::receiveVoiceNotes(std::vector<MyDiaryModel> entries) {
  voiceLisListData = std::move(entries);
  arrived(voiceList);
}

void MyDiaryViewModel::receivePhotoDiary(std::vector<PhotoDiaryModel> entries) {
  photosListData = std::move(entries);
  arrived(photoList);
}

void MyDiaryViewModel::receiveTextNotes(std::vector<NotesDataModel> entries) {
  notesListData = std::move(entries);
  arrived(noteList);
}

int MyDiaryViewModel::shownCount() const {
  switch (showIndex) {
    case voiceList:
      return static_cast<int>(voiceLisListData.size());
    case photoList:
      return static_cast<int>(photosListData.size());
    case noteList:
      return static_cast<int>(notesListData.size());
    default:
      return 0;
  }
}

const MyDiaryModel* MyDiaryViewModel::voiceEntry(int row) const {
  return showIndex == voiceList ? entryAt(voiceLisListData, row) : nullptr;
}

const PhotoDiaryModel* MyDiaryViewModel::photoEntry(int row) const {
  return showIndex == photoList ? entryAt(photosListData, row) : nullptr;
}

const NotesDataModel* MyDiaryViewModel::noteEntry(int row) const {
  return showIndex == noteList ? entryAt(notesListData, row) : nullptr;
}

const MyDiaryModel* MyDiaryViewModel::openVoiceEntry(int row) {
  const auto* entry = voiceEntry(row);
  if (entry) totalTime = clockText(static_cast<double>(entry->duration.value_or(0)));
  return entry;
}

}  // namespace app
