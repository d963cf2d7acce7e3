/*
 * Fetches the diary's lists, holds them for the table, and sends or settles recordings still kept
 * on the phone. Each fetch marks its list as asked for last; the reply is stored by a receive
 * method, which moves `showIndex` if that mark still stands, and then the caller's completion
 * runs. Row counts and row lookups go by the same `showIndex`, with kept recordings ahead of the
 * back end's voice entries. Recordings in doubt are settled one at a time, each step starting the
 * next, so `settled` runs after the last of them.
 */
#include "src/diaries/my_diary_view_model.h"

#include "platform/foundation/run_loop.h"
#include "src/base/alerts.h"
#include "src/base/session_store.h"
#include "src/components/read_back.h"
#include "src/components/screen_request.h"
#include "src/diaries/diary_texts.h"
#include "src/diaries/recording_read_back.h"
#include "src/diaries/voice_recording_view_model.h"
#include "src/network/data_view_model.h"

namespace app {

namespace {

// The pointer leads into the vector itself, so it holds until that list is next replaced; use it
// at once and don't store it.
template <class Entry>
const Entry* entryAt(const std::vector<Entry>& list, int row) {
  // The sign is tested before the cast, since -1 as a `size_t` would be a huge number. With 3
  // entries, rows 0 to 2 give an entry and row 3 gives null.
  return row >= 0 && static_cast<std::size_t>(row) < list.size() ? &list[static_cast<std::size_t>(row)] : nullptr;
}

// Asks for one list: marks it as asked for last, keeps what arrives through `keep` and passes it
// on. The model's owner is held weakly; the screen's life is the road's.
template <class Model, class Entry>
void fetchList(MyDiaryViewModel& model, const std::shared_ptr<platform::UIViewController>& screen, int list,
               WebApiType (*route)(std::int64_t), DecodeFunction<Model> decode,
               std::vector<Entry> (*entries)(Model&), void (MyDiaryViewModel::*keep)(std::vector<Entry>),
               MyDiaryViewModel::ListCompletion<Entry> completion) {
  // Marked before the request goes out, so that a slower reply for another list is still stored
  // but no longer switches the table.
  model.request(list);
  const auto userId = storedUserId();
  if (!userId) {
    // Posted rather than called, so the completion runs after the caller has finished, as it would
    // with a reply from the network. The stored lists and `showIndex` stay as they were.
    return platform::RunLoop::main().post([completion] { completion(std::nullopt, std::vector<Entry>{}); });
  }
  std::weak_ptr<MyDiaryViewModel> weak = model.weak_from_this();
  requestForScreen<platform::UIViewController, Model>(
      screen, route(*userId), decode,
      [weak, entries, keep, completion](platform::UIViewController&, Model reply) {
        // The entries are moved out of `reply`, which must not be read for them afterwards.
        std::vector<Entry> arrived = entries(reply);
        // The model takes a copy before the completion runs, so a table reloaded from the
        // completion already counts the new rows. If the model is gone, the completion still gets
        // the list.
        if (auto self = weak.lock()) ((*self).*keep)(arrived);
        completion(std::nullopt, std::move(arrived));
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

// The kept recording as it goes to the back end; none when the phone cannot read it.
std::optional<RecordingUpload> uploadOf(const KeptRecording& recording) {
  // The file is read at the moment of sending; the list entry carries its location, not its bytes.
  auto bytes = readRecording(recording.file);
  if (!bytes) return std::nullopt;
  return RecordingUpload{std::move(bytes), recording.title, recording.path, recording.file};
}

// Whether one of the recordings at `addresses` holds `bytes`, read one after the other; none when
// a read failed before one was found.
void findStoredRecording(const std::shared_ptr<platform::UIViewController>& screen,
                         std::vector<std::string> addresses, platform::Data bytes,
                         std::function<void(std::optional<bool>)> found) {
  // Yields the two functions the search needs: one that reads an address and one that tells
  // whether what was read is this recording.
  SentFile recording = storedRecordingOf(std::move(bytes));
  findSentBytes<platform::UIViewController>(
      screen, std::move(recording.read), std::move(addresses), std::move(recording.isSent),
      [found](platform::UIViewController&, std::optional<bool> held) { found(held); });
}

// Settles the first of `inDoubt` as the study's list shows it, then the rest, then runs `settled`.
void settleEach(const std::shared_ptr<platform::UIViewController>& screen, std::vector<KeptRecording> inDoubt,
                std::shared_ptr<const std::vector<MyDiaryModel>> listed, bool wholeDiaryList,
                std::function<void()> settled) {
  // With the screen gone the chain ends here: `settled` does not run, and the recordings not yet
  // reached keep their state.
  if (!screen) return;
  // The end of the chain. With nothing in doubt from the start, `settled` runs at once, within the
  // caller's own call.
  if (inDoubt.empty()) return settled();
  const KeptRecording recording = inDoubt.front();
  inDoubt.erase(inDoubt.begin());
  // The reads may outlast the screen, so the next step holds it weakly and checks it again on
  // entry.
  std::weak_ptr<platform::UIViewController> weak = screen;
  // Carries the shortened list by value. Three recordings in doubt give steps with 3, 2, 1 and 0
  // left, and the last one runs `settled`.
  const auto next = [weak, inDoubt, listed, wholeDiaryList, settled] {
    settleEach(weak.lock(), inDoubt, listed, wholeDiaryList, settled);
  };
  const auto bytes = readRecording(recording.file);
  // Without its bytes there is nothing to compare, so the recording is left as it is and must not
  // hold up the others.
  if (!bytes) return next();
  const RecordingSearch search = searchFor(recording, *bytes, *listed, wholeDiaryList);
  // Every outcome ends in `next()`, or the chain would stall. An empty `found` equals neither true
  // nor false, so a failed read changes nothing.
  const auto apply = [recording, bytes = *bytes, absenceProves = search.absenceProvesNotStored,
                      next](std::optional<bool> found) {
    // The read settles it as its reply would have, and the participant is told so on the list.
    if (found == true) recordingSettledByARead({bytes, recording.title, recording.path, recording.file});
    // Not finding the bytes is not enough by itself: the search must also say that absence proves
    // the point, otherwise the recording stays in doubt.
    if (found == false && absenceProves) noteRecordingNotSent(recording.file, bytes);
    next();
  };
  // The list already identifies this recording, so no stored file has to be read for comparison.
  if (search.named) return apply(true);
  findStoredRecording(screen, search.addressesToCompare, *bytes, apply);
}

}  // namespace

void MyDiaryViewModel::getVoiceNotes(const std::shared_ptr<platform::UIViewController>& screen,
                                     ListCompletion<MyDiaryModel> completion) {
  fetchList<MyDiaryDataModel, MyDiaryModel>(
      *this, screen, voiceList, [](std::int64_t userId) { return WebApiType::GetVoiceNotesList(userId); },
      &DataViewModel::decodeVoiceNotes, [](MyDiaryDataModel& reply) { return std::move(reply.data); },
      &MyDiaryViewModel::receiveVoiceNotes, std::move(completion));
}

// Shares the voice list's slot with `getVoiceNotes`, so whichever reply arrives later replaces the
// other's entries. The day is worked out when the request is made.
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
      &DataViewModel::photoDiaryListRoute,
      &DataViewModel::decodePhotoDiary, [](PhotoDiaryDataModel& reply) { return std::move(reply.data); },
      &MyDiaryViewModel::receivePhotoDiary, std::move(completion));
}

// A reply without `data` counts as an empty list, not as a failure, so it clears the notes held
// before.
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
  // Read before anything is asked or sent, so an unreadable file ends here with an alert and no
  // request.
  auto upload = uploadOf(recording);
  if (!upload) {
    return showAlertWithAction("The recording could not be read on this phone.", "", "OK", std::move(thenListAgain));
  }
  // Holds its own copy of the upload, because it may run after this method has returned. It is
  // passed on as a step to run, not called here.
  const auto send = [upload = *upload, thenListAgain, thenShowKeptAgain](platform::UIViewController& alive) {
    sendRecording<platform::UIViewController>(
        std::static_pointer_cast<platform::UIViewController>(alive.shared_from_this()), upload,
        [thenListAgain, thenShowKeptAgain](platform::UIViewController&, const ForgotPassModel& reply) {
          // A reply can arrive and still be a refusal, so success is read from its content. The
          // kept rows are shown again without waiting for the alert to be closed.
          if (!reply.data.isSuccess) {
            showAlert("Failed", reply.data.responseMessage, "OK");
            return thenShowKeptAgain();
          }
          showAlertWithAction("Recording saved successfully", "", "OK", thenListAgain);
        },
        [thenListAgain, thenShowKeptAgain, title = upload.title](platform::UIViewController&,
                                                                 const RequestFailure& failure) {
          // A stated failure is an answer, so the kept rows are enough. Without one the recording
          // may have been stored, so the list is fetched again to find out.
          if (failure.stated) {
            tellUploadFailure(failure, title);
            return thenShowKeptAgain();
          }
          tellUploadFailure(failure, title, thenListAgain);
        });
  };
  // In doubt, it goes again only once the study's list shows it lacks it.
  askBeforeSendingRecording<platform::UIViewController>(
      screen, *upload, send,
      [thenListAgain](platform::UIViewController&) {
        showAlertWithAction("Recording saved successfully", "", "OK", thenListAgain);
      },
      [thenShowKeptAgain, title = upload->title](platform::UIViewController&) {
        tellRecordingInDoubt(title, thenShowKeptAgain);
      });
}

// Takes the kept recordings from the phone afresh rather than from `keptRecordingList`, which may
// be older. `listed` is copied once into shared storage, since the steps can run on after the
// caller's vector is gone.
void MyDiaryViewModel::settleRecordingsInDoubt(const std::shared_ptr<platform::UIViewController>& screen,
                                               const std::vector<MyDiaryModel>& listed, bool wholeDiaryList,
                                               std::function<void()> settled) {
  std::vector<KeptRecording> inDoubt;
  for (auto& recording : keptRecordings()) {
    if (recording.awaitingAnswer) inDoubt.push_back(std::move(recording));
  }
  settleEach(screen, std::move(inDoubt), std::make_shared<const std::vector<MyDiaryModel>>(listed), wholeDiaryList,
             std::move(settled));
}

// The list is replaced even when it comes back empty, so rows of recordings since sent or deleted
// disappear. True means there are kept recordings; the table still switches only if the voice list
// was the one asked for last.
bool MyDiaryViewModel::takeKeptRecordings() {
  keptRecordingList = keptRecordings();
  if (keptRecordingList.empty()) return false;
  arrived(voiceList);
  return true;
}

// Replaces the back end's entries alone; the kept recordings ahead of them are untouched.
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
      // Must agree with `keptRecording` and `voiceEntry`: 2 kept and 5 listed make 7 rows.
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
  // Rows taken by kept recordings are not voice entries. With 2 kept, rows 0 and 1 give null here
  // and row 2 is entry 0.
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
  // An entry without a duration counts as 0 seconds. When the row has no voice entry, `totalTime`
  // keeps its earlier value.
  if (entry) totalTime = clockText(static_cast<double>(entry->duration.value_or(0)));
  return entry;
}

}  // namespace app
