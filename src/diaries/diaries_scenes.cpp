#include "src/diaries/diaries_scenes.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "src/base/alerts.h"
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
  // the server stays where it was made, in its owner's place, which no one else's sign-in reads.
  SessionResetHooks::add("diaries", [] {
    diaryImageCache().removeAll();
    diaryPictureBytes().removeAll();
  });
  // A take still recording when the session ends, whichever road ends it, is the owner's as a
  // stopped take is: kept in their place, and told as kept.
  SessionResetHooks::add("voice takes", [] { VoiceRecordingViewController::keepTakesUnderWay(); },
                         ResetPhase::whileOwnerIsNamed);
  SignOutNotices::add("diaries", []() -> std::optional<std::string> {
    std::size_t notSent = 0;
    std::size_t inDoubt = 0;
    const auto onScreen = VoiceRecordingViewController::recordingsNamedOnScreen();
    for (const auto& recording : keptRecordings()) {
      if (std::ranges::find(onScreen, recording.file) != onScreen.end()) continue;
      ++(recording.awaitingAnswer ? inDoubt : notSent);
    }
    return recordingsKeptNotice(notSent, inDoubt);
  });
}

void tellTakesKeptAtTheEnd() {
  const auto titles = takesKeptAtTheEnd();
  if (titles.empty()) return;
  std::string message;
  for (const auto& title : titles) {
    message += (message.empty() ? "" : "\n") + ("Your recording '" + title +
                                                "' was still going when the app closed. It is kept on this phone: send "
                                                "it from My Diary.");
  }
  platform::RunLoop::main().post([message] { showAlert("Kept on this phone", message, "OK"); });
}

}  // namespace app
