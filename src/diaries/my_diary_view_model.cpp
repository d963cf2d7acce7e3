#include "src/diaries/my_diary_view_model.h"

#include "platform/foundation/run_loop.h"
#include "platform/foundation/secure_file.h"
#include "src/base/alerts.h"
#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/diaries/diary_texts.h"
#include "src/diaries/voice_recording_view_model.h"
#include "src/network/data_view_model.h"

namespace app {

namespace {

template <class Entry>
const Entry* entryAt(const std::vector<Entry>& list, int row) {
  return row >= 0 && static_cast<std::size_t>(row) < list.size() ? &list[static_cast<std::size_t>(row)] : nullptr;
}

// Asks for one list: marks it as asked for last, keeps what arrives through `keep` and passes it
// on. The model's owner is held weakly; the screen's life is the road's.
template <class Model, class Entry>
void fetchList(MyDiaryViewModel& model, const std::shared_ptr<platform::UIViewController>& screen, int list,
               WebApiType (*route)(std::int64_t), DecodeFunction<Model> decode,
               std::vector<Entry> (*entries)(Model&), void (MyDiaryViewModel::*keep)(std::vector<Entry>),
               MyDiaryViewModel::ListCompletion<Entry> completion) {
  model.request(list);
  const auto userId = storedUserId();
  if (!userId) {
    return platform::RunLoop::main().post([completion] { completion(std::nullopt, std::vector<Entry>{}); });
  }
  std::weak_ptr<MyDiaryViewModel> weak = model.weak_from_this();
  requestForScreen<platform::UIViewController, Model>(
      screen, route(*userId), decode,
      [weak, entries, keep, completion](platform::UIViewController&, Model reply) {
        std::vector<Entry> arrived = entries(reply);
        if (auto self = weak.lock()) ((*self).*keep)(arrived);
        completion(std::nullopt, std::move(arrived));
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

// The kept recording as it goes to the back end; none when the phone cannot read it.
std::optional<RecordingUpload> uploadOf(const KeptRecording& recording) {
  platform::Data bytes;
  if (platform::SecureFile::read(recording.file, bytes) != 0) return std::nullopt;
  return RecordingUpload{std::move(bytes), recording.title, recording.path, recording.file};
}

}  // namespace

void MyDiaryViewModel::getVoiceNotes(const std::shared_ptr<platform::UIViewController>& screen,
                                     ListCompletion<MyDiaryModel> completion) {
  fetchList<MyDiaryDataModel, MyDiaryModel>(
      *this, screen, voiceList, [](std::int64_t userId) { return WebApiType::GetVoiceNotesList(userId); },
      &DataViewModel::decodeVoiceNotes, [](MyDiaryDataModel& reply) { return std::move(reply.data); },
      &MyDiaryViewModel::receiveVoiceNotes, std::move(completion));
}

void MyDiaryViewModel::getFlareVoiceNotes(const std::shared_ptr<platform::UIViewController>& screen,
                                          ListCompletion<MyDiaryModel> completion) {
  fetchList<MyDiaryDataModel, MyDiaryModel>(
      *this, screen, voiceList,
      [](std::int64_t userId) { return WebApiType::GetFlareVoiceNotesList(userId, backEndDay(platform::Date::now())); },
      &DataViewModel::decodeFlareVoiceNotes, [](MyDiaryDataModel& reply) { return std::move(reply.data); },
      &MyDiaryViewModel::receiveVoiceNotes, std::move(completion));
}

void MyDiaryViewModel::getPhotoDiary(const std::shared_ptr<platform::UIViewController>& screen,
                                     ListCompletion<PhotoDiaryModel> completion) {
  fetchList<PhotoDiaryDataModel, PhotoDiaryModel>(
      *this, screen, photoList,
      [](std::int64_t userId) { return WebApiType::GetPhotoDiary({{"patientId", std::to_string(userId)}}); },
      &DataViewModel::decodePhotoDiary, [](PhotoDiaryDataModel& reply) { return std::move(reply.data); },
      &MyDiaryViewModel::receivePhotoDiary, std::move(completion));
}

void MyDiaryViewModel::getTextNotes(const std::shared_ptr<platform::UIViewController>& screen,
                                    ListCompletion<NotesDataModel> completion) {
  fetchList<MyNotesDataModel, NotesDataModel>(
      *this, screen, noteList, [](std::int64_t userId) { return WebApiType::GetTextNote(userId); },
      &DataViewModel::decodeTextNotes,
      [](MyNotesDataModel& reply) { return std::move(reply.data).value_or(std::vector<NotesDataModel>{}); },
      &MyDiaryViewModel::receiveTextNotes, std::move(completion));
}

void MyDiaryViewModel::sendKeptRecording(const std::shared_ptr<platform::UIViewController>& screen,
                                         const KeptRecording& recording, std::function<void()> thenListAgain,
                                         std::function<void()> thenShowKeptAgain) {
  auto upload = uploadOf(recording);
  if (!upload) {
    return showAlertWithAction("The recording could not be read on this phone.", "", "OK", std::move(thenListAgain));
  }
  sendRecording<platform::UIViewController>(
      screen, *upload,
      [thenListAgain, thenShowKeptAgain](platform::UIViewController&, const ForgotPassModel& reply) {
        if (!reply.data.isSuccess) {
          showAlert("Failed", reply.data.responseMessage, "OK");
          return thenShowKeptAgain();
        }
        showAlertWithAction("Recording saved successfully", "", "OK", thenListAgain);
      },
      [thenShowKeptAgain](platform::UIViewController&, const RequestFailure& failure) {
        tellUploadFailure(failure);
        thenShowKeptAgain();
      });
}

void MyDiaryViewModel::confirmAwaitingRecordings(const std::shared_ptr<platform::UIViewController>& screen,
                                                 std::function<void()> thenListAgain) {
  for (const auto& recording : keptRecordingList) {
    if (!recording.awaitingAnswer || confirming_.contains(recording.file)) continue;
    auto upload = uploadOf(recording);
    if (!upload) continue;
    confirming_.insert(recording.file);
    std::weak_ptr<MyDiaryViewModel> weak = weak_from_this();
    auto answered = [weak, file = recording.file] {
      if (auto self = weak.lock()) self->confirming_.erase(file);
    };
    sendRecording<platform::UIViewController>(
        screen, *upload,
        [answered, thenListAgain](platform::UIViewController&, const ForgotPassModel& reply) {
          answered();
          if (reply.data.isSuccess) thenListAgain();
        },
        [answered](platform::UIViewController&, const RequestFailure&) { answered(); },
        {.offlineTitle = std::nullopt, .loaderLabel = std::nullopt});
  }
}

bool MyDiaryViewModel::takeKeptRecordings() {
  keptRecordingList = keptRecordings();
  if (keptRecordingList.empty()) return false;
  arrived(voiceList);
  return true;
}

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
      return static_cast<int>(keptRecordingList.size() + voiceLisListData.size());
    case photoList:
      return static_cast<int>(photosListData.size());
    case noteList:
      return static_cast<int>(notesListData.size());
    default:
      return 0;
  }
}

const KeptRecording* MyDiaryViewModel::keptRecording(int row) const {
  return showIndex == voiceList ? entryAt(keptRecordingList, row) : nullptr;
}

const MyDiaryModel* MyDiaryViewModel::voiceEntry(int row) const {
  if (showIndex != voiceList || row < static_cast<int>(keptRecordingList.size())) return nullptr;
  return entryAt(voiceLisListData, row - static_cast<int>(keptRecordingList.size()));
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
