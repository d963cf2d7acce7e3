#pragma once

#include <functional>
#include <memory>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/view_controller.h"
#include "src/diaries/recording_file.h"
#include "src/network/records/my_diary_data_model.h"
#include "src/network/records/my_notes_data_model.h"
#include "src/network/records/photo_diary_data_model.h"

namespace app {

// The diary hub's three lists and which of them the table shows. The voice list begins with the
// recordings kept on the phone that the study is not known to hold, then the back end's entries.
class MyDiaryViewModel : public std::enable_shared_from_this<MyDiaryViewModel> {
 public:
  // Which list the table shows.
  static constexpr int voiceList = 0;
  static constexpr int photoList = 1;
  static constexpr int noteList = 2;

  // (error text, list): a list that arrived, or the failure's text.
  template <class Entry>
  using ListCompletion = std::function<void(std::optional<std::string>, std::optional<std::vector<Entry>>)>;

  // Each asks for one list of the signed-in participant on behalf of `screen` (its loader, its
  // life), marks it as the list asked for last and keeps what arrives. Without a participant
  // nothing is sent and the list comes back empty on a later turn.
  void getVoiceNotes(const std::shared_ptr<platform::UIViewController>& screen, ListCompletion<MyDiaryModel> completion);
  // Today's flare recordings.
  void getFlareVoiceNotes(const std::shared_ptr<platform::UIViewController>& screen,
                          ListCompletion<MyDiaryModel> completion);
  void getPhotoDiary(const std::shared_ptr<platform::UIViewController>& screen,
                     ListCompletion<PhotoDiaryModel> completion);
  void getTextNotes(const std::shared_ptr<platform::UIViewController>& screen, ListCompletion<NotesDataModel> completion);

  // What a tapped row opens, set by the hub: a recording with its length as "m:ss", a note, and
  // the full-screen review of a diary picture.
  std::function<void(std::optional<MyDiaryModel>, std::optional<std::string>)> reloadScreen =
      [](std::optional<MyDiaryModel>, std::optional<std::string>) {};
  std::function<void(std::optional<NotesDataModel>)> reloadScreenForNotes = [](std::optional<NotesDataModel>) {};
  std::function<void(std::shared_ptr<platform::UIImage>)> openReviewController = [](std::shared_ptr<platform::UIImage>) {};

  // Sends a recording kept on the phone, under its key, on behalf of `screen` (its loader, its life)
  // and tells how it ended; once the participant has read that the study keeps it (and the phone's
  // copy is gone), `thenListAgain` runs, as it does after a recording the phone cannot read and
  // after a send with no answer, whose list then reads what the study holds. Refused, the
  // recording is not sent, and `thenShowKeptAgain` runs.
  void sendKeptRecording(const std::shared_ptr<platform::UIViewController>& screen, const KeptRecording& recording,
                         std::function<void()> thenListAgain, std::function<void()> thenShowKeptAgain);
  // Reads what the study holds of each kept recording whose answer never came, in `listed`, the
  // voice list that just arrived (the voice diary's whole list when `wholeDiaryList`, else a flare
  // list), on behalf of `screen`, then runs `settled`: a recording whose bytes the study holds
  // leaves the phone; one the whole diary list shows it lacks is not sent (its key kept); one a
  // read could not settle stays in doubt. Nothing is sent.
  void settleRecordingsInDoubt(const std::shared_ptr<platform::UIViewController>& screen,
                               const std::vector<MyDiaryModel>& listed, bool wholeDiaryList,
                               std::function<void()> settled);
  // Reads the recordings kept on the phone anew; when there are any, the voice list takes the
  // table, whatever became of the back end's list. False when there are none.
  bool takeKeptRecordings();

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
  const KeptRecording* keptRecording(int row) const;
  const MyDiaryModel* voiceEntry(int row) const;
  const PhotoDiaryModel* photoEntry(int row) const;
  const NotesDataModel* noteEntry(int row) const;

  // The voice entry of the row opened, remembering its length as "m:ss" in `totalTime`.
  const MyDiaryModel* openVoiceEntry(int row);

  std::vector<KeptRecording> keptRecordingList;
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
