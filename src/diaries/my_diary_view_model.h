#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/network/records/my_diary_data_model.h"
#include "src/network/records/my_notes_data_model.h"
#include "src/network/records/photo_diary_data_model.h"

namespace app {

// The diary hub's three lists and which of them the table shows.
class MyDiaryViewModel {
 public:
  // Which list the table shows.
  static constexpr int voiceList = 0;
  static constexpr int photoList = 1;
  static constexpr int noteList = 2;

  // Marks the list asked for last.
  void request(int list) { requestedIndex_ = list; }
  // The list asked for last.
  int requestedList() const { return requestedIndex_; }

  // Keep a list that arrived. The table switches to it only when it is the list asked for last,
  // so the rows it asks for always come from the list it counted.
  void receiveVoiceNotes(std::vector<MyDiaryModel> entries);
  void receivePhotoDiary(std::vector<PhotoDiaryModel> entries);
  void receiveTextNotes(std::vector<NotesDataModel> entries);

  // The number of rows of the shown list.
  int shownCount() const;
  // The row's entry of the shown list, none when the row is out of range or another list shows.
  const MyDiaryModel* voiceEntry(int row) const;
  const PhotoDiaryModel* photoEntry(int row) const;
  const NotesDataModel* noteEntry(int row) const;

  // The voice entry of the row opened, remembering its length as "m:ss" in `totalTime`.
  const MyDiaryModel* openVoiceEntry(int row);

  std::vector<MyDiaryModel> voiceLisListData;
  std::vector<PhotoDiaryModel> photosListData;
  std::vector<NotesDataModel> notesListData;
  int showIndex = voiceList;
  // The last voice entry opened, as "m:ss".
  std::string totalTime;

 private:
  void arrived(int list) {
    if (requestedIndex_ == list) showIndex = list;
  }

  int requestedIndex_ = voiceList;
};

}  // namespace app
