#include "src/diaries/diaries_scenes.h"

#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/base/sign_out_notices.h"
#include "src/diaries/diary_texts.h"
#include "src/diaries/my_diary_view_controller.h"
#include "src/diaries/my_notes_view_controller.h"
#include "src/diaries/notes_view_controller.h"
#include "src/diaries/photos_diary_table_view_cell.h"
#include "src/diaries/photos_diary_view_controller.h"
#include "src/diaries/play_recording_view_controller.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/voice_recording_view_controller.h"
#include "src/base/screen_registration.h"

namespace app {

void registerDiariesScenes() {
  registerScreen<MyDiaryViewController>("MyDiary", "MyDiaryViewController");
  registerScreen<MyNotesViewController>("MyDiary", "MyNotesViewController");
  registerScreen<NotesViewController>("MyDiary", "NotesViewController");
  registerScreen<VoiceRecordingViewController>("MyDiary", "VoiceRecordingViewController");
  registerScreen<PlayRecordingViewController>("MyDiary", "PlayRecordingViewController");
  registerScreen<PhotosDiaryViewController>("MyDiary", "PhotosDiaryViewController");
  // The next participant on this device sees nothing of this one's diary. A recording not yet on
  // the server exists nowhere else: it is set aside for its owner, never deleted.
  SessionResetHooks::add("diaries", [] {
    diaryImageCache().removeAll();
    diaryPictureBytes().removeAll();
    holdRecordingsFor(choicesOwnerBackEnd(), choicesOwnerId());
  });
  // Run before the new participant's choices are adopted: the phone still names the last owner.
  ParticipantHooks::add("diaries", [](std::int64_t userId) {
    fileUnsortedHeldRecordings(choicesOwnerBackEnd(), choicesOwnerId());
    returnHeldRecordings(AppConfig::shared().apiBaseURL, userId);
  });
  SignOutNotices::add("diaries", []() -> std::optional<std::string> {
    std::size_t notSent = 0;
    std::size_t notConfirmed = 0;
    for (const auto& recording : keptRecordings()) ++(recording.awaitingAnswer ? notConfirmed : notSent);
    return recordingsSetAsideNotice(notSent, notConfirmed);
  });
}

}  // namespace app
