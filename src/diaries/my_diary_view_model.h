#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/tables/table_view.h"
#include "src/network/records/my_diary_data_model.h"
#include "src/network/records/my_notes_data_model.h"
#include "src/network/records/photo_diary_data_model.h"

namespace app {

// The diary hub's three lists and the table that shows one of them.
class MyDiaryViewModel : public platform::UITableViewDataSource,
                         public platform::UITableViewDelegate,
                         public std::enable_shared_from_this<MyDiaryViewModel> {
 public:
  // Which list the table shows.
  static constexpr int voiceList = 0;
  static constexpr int photoList = 1;
  static constexpr int noteList = 2;

  // (error text, list): one of them, or neither when the reply held no list.
  template <class Entry>
  using ListCompletion = std::function<void(std::optional<std::string>, std::optional<std::vector<Entry>>)>;

  // Each calls back exactly once on the main loop. The table switches to the list when its reply
  // arrives, and only when it is the list asked for last, so the rows it asks for always come
  // from the list it counted. Without a stored user id nothing is sent and the list is absent.
  void getVoiceNotes(ListCompletion<MyDiaryModel> completion);
  void getFlareVoiceNotes(ListCompletion<MyDiaryModel> completion);
  void getPhotoDiary(ListCompletion<PhotoDiaryModel> completion);
  void getTextNotes(ListCompletion<NotesDataModel> completion);

  // The number of rows of the shown list.
  int shownCount() const;

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  std::vector<MyDiaryModel> voiceLisListData;
  std::vector<PhotoDiaryModel> photosListData;
  std::vector<NotesDataModel> notesListData;
  int showIndex = voiceList;
  // The last voice entry opened, as "m:ss".
  std::string totalTime;

  std::function<void(std::optional<MyDiaryModel>, std::optional<std::string>)> reloadScreen =
      [](std::optional<MyDiaryModel>, std::optional<std::string>) {};
  std::function<void(std::optional<NotesDataModel>)> reloadScreenForNotes = [](std::optional<NotesDataModel>) {};
  // The picture of the tapped photo row, for the full-screen review.
  std::function<void(std::shared_ptr<platform::UIImage>)> openReviewController =
      [](std::shared_ptr<platform::UIImage>) {};

 private:
  template <class Entry, class Fetch>
  void fetchList(int index, std::vector<Entry> MyDiaryViewModel::*list, Fetch fetch, ListCompletion<Entry> completion);

  int requestedIndex_ = voiceList;
};

}  // namespace app
