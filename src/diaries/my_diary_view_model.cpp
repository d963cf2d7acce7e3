#include "src/diaries/my_diary_view_model.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/run_loop.h"
#include "src/base/session_store.h"
#include "src/diaries/diary_row_cells.h"
#include "src/diaries/diary_texts.h"
#include "src/diaries/photos_diary_table_view_cell.h"
#include "src/network/data_view_model.h"
#include "src/network/router.h"

namespace app {

namespace {

template <class Entry>
const Entry* entryAt(const std::vector<Entry>& list, int row) {
  return row >= 0 && static_cast<std::size_t>(row) < list.size() ? &list[static_cast<std::size_t>(row)] : nullptr;
}

std::string upperCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

void fillDateBox(DiaryRowCell& cell, const std::optional<std::string>& date) {
  const EntryDay day = splitEntryDate(date);
  cell.dateLbl->setText(day.day);
  cell.monthLbl->setText(upperCased(day.month));
}

// Sends the call through the request road and hands its decoded list on.
template <class Model, class Entry, class Decode>
void requestList(WebApiType route, Decode decode, std::vector<Entry> Model::*member,
                 ModelCallback<std::vector<Entry>> deliver) {
  Router router;
  router.requestData(
      std::move(route), [decode, member, deliver](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
        decode(body, response, failure,
               [member, deliver](std::optional<Model> model, std::optional<FailureModel> envelope,
                                 std::optional<std::string> text) {
                 deliver(model ? std::optional((*model).*member) : std::nullopt, std::move(envelope), std::move(text));
               });
      });
}

}  // namespace

template <class Entry, class Fetch>
void MyDiaryViewModel::fetchList(int index, std::vector<Entry> MyDiaryViewModel::*list, Fetch fetch,
                                 ListCompletion<Entry> completion) {
  requestedIndex_ = index;
  const auto userId = storedUserId();
  if (!userId) {
    platform::RunLoop::main().post([completion] { completion(std::nullopt, std::nullopt); });
    return;
  }
  std::weak_ptr<MyDiaryViewModel> weak = weak_from_this();
  fetch(*userId,
        [weak, index, list, completion](std::optional<std::vector<Entry>> entries, std::optional<FailureModel> envelope,
                                        std::optional<std::string> text) {
          auto self = weak.lock();
          if (!self) return;
          if (envelope) return completion(envelope->error.message, std::nullopt);
          if (text) return completion(text, std::nullopt);
          if (!entries) return completion(std::nullopt, std::nullopt);
          (*self).*list = std::move(*entries);
          if (self->requestedIndex_ == index) self->showIndex = index;
          completion(std::nullopt, (*self).*list);
        });
}

void MyDiaryViewModel::getVoiceNotes(ListCompletion<MyDiaryModel> completion) {
  fetchList(
      voiceList, &MyDiaryViewModel::voiceLisListData,
      [](std::int64_t userId, ModelCallback<std::vector<MyDiaryModel>> deliver) {
        requestList(WebApiType::GetVoiceNotesList(userId), &DataViewModel::decodeVoiceNotes, &MyDiaryDataModel::data,
                    std::move(deliver));
      },
      std::move(completion));
}

void MyDiaryViewModel::getFlareVoiceNotes(ListCompletion<MyDiaryModel> completion) {
  fetchList(
      voiceList, &MyDiaryViewModel::voiceLisListData,
      [](std::int64_t userId, ModelCallback<std::vector<MyDiaryModel>> deliver) {
        requestList(WebApiType::GetFlareVoiceNotesList(userId, backEndDay(platform::Date::now())),
                    &DataViewModel::decodeFlareVoiceNotes, &MyDiaryDataModel::data, std::move(deliver));
      },
      std::move(completion));
}

void MyDiaryViewModel::getPhotoDiary(ListCompletion<PhotoDiaryModel> completion) {
  fetchList(
      photoList, &MyDiaryViewModel::photosListData,
      [](std::int64_t userId, ModelCallback<std::vector<PhotoDiaryModel>> deliver) {
        requestList(WebApiType::GetPhotoDiary({{"patientId", std::to_string(userId)}}),
                    &DataViewModel::decodePhotoDiary, &PhotoDiaryDataModel::data, std::move(deliver));
      },
      std::move(completion));
}

void MyDiaryViewModel::getTextNotes(ListCompletion<NotesDataModel> completion) {
  fetchList(
      noteList, &MyDiaryViewModel::notesListData,
      [](std::int64_t userId, ModelCallback<std::vector<NotesDataModel>> deliver) {
        Router router;
        router.requestData(WebApiType::GetTextNote(userId),
                           [deliver](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
                             DataViewModel::decodeTextNotes(
                                 body, response, failure,
                                 [deliver](std::optional<MyNotesDataModel> model, std::optional<FailureModel> envelope,
                                           std::optional<std::string> text) {
                                   deliver(model ? model->data : std::nullopt, std::move(envelope), std::move(text));
                                 });
                           });
      },
      std::move(completion));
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

int MyDiaryViewModel::numberOfRowsInSection(platform::UITableView&, int) { return shownCount(); }

std::shared_ptr<platform::UITableViewCell> MyDiaryViewModel::cellForRowAt(platform::UITableView& table,
                                                                          platform::IndexPath indexPath) {
  const int row = indexPath.row;
  if (showIndex == photoList) {
    auto cell = table.dequeueReusableCell<PhotosDiaryTableViewCell>(PhotosDiaryTableViewCell::nibName, indexPath);
    cell->affecedAreaImgView->setImage(nullptr);
    cell->affecedAreaImgView->setTag(row);
    const auto* entry = entryAt(photosListData, row);
    if (entry && !entry->title.empty()) cell->configure(entry->filePath.value_or(""), entry->title, row);
    return cell;
  }
  if (showIndex == noteList) {
    auto cell = table.dequeueReusableCell<NotesDiaryTableViewCell>(NotesDiaryTableViewCell::nibName, indexPath);
    const auto* note = entryAt(notesListData, row);
    if (!note || !note->title) return cell;
    fillDateBox(*cell, note->date);
    cell->cellTitleLbl->setText(*note->title);
    return cell;
  }
  auto cell = table.dequeueReusableCell<VoiceDiaryTableViewCell>(VoiceDiaryTableViewCell::nibName, indexPath);
  const auto* entry = entryAt(voiceLisListData, row);
  if (!entry || !entry->title) return cell;
  fillDateBox(*cell, entry->date);
  cell->desLbl->setText(durationText(static_cast<double>(entry->duration.value_or(0))));
  cell->cellTitleLbl->setText(*entry->title);
  return cell;
}

void MyDiaryViewModel::didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) {
  const int row = indexPath.row;
  if (showIndex == voiceList) {
    const auto* entry = entryAt(voiceLisListData, row);
    if (!entry) return;
    totalTime = clockText(static_cast<double>(entry->duration.value_or(0)));
    reloadScreen(*entry, totalTime);
  } else if (showIndex == photoList) {
    auto cell = std::dynamic_pointer_cast<PhotosDiaryTableViewCell>(table.cellForRow(indexPath));
    if (cell) openReviewController(cell->fullSizePicture());
  } else if (showIndex == noteList) {
    if (const auto* note = entryAt(notesListData, row)) reloadScreenForNotes(*note);
  }
}

}  // namespace app
