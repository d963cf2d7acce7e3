#include "src/diaries/diaries_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/base/session_store.h"
#include "src/diaries/my_diary_view_controller.h"
#include "src/diaries/my_notes_view_controller.h"
#include "src/diaries/notes_view_controller.h"
#include "src/diaries/photos_diary_table_view_cell.h"
#include "src/diaries/photos_diary_view_controller.h"
#include "src/diaries/play_recording_view_controller.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/voice_recording_view_controller.h"

namespace app {

namespace {

template <class Screen>
void registerDiaryScene(const char* identifier) {
  platform::UIStoryboard::registerScene("MyDiary", identifier, [] { return std::make_shared<Screen>(); });
}

}  // namespace

void registerDiariesScenes() {
  registerDiaryScene<MyDiaryViewController>("MyDiaryViewController");
  registerDiaryScene<MyNotesViewController>("MyNotesViewController");
  registerDiaryScene<NotesViewController>("NotesViewController");
  registerDiaryScene<VoiceRecordingViewController>("VoiceRecordingViewController");
  registerDiaryScene<PlayRecordingViewController>("PlayRecordingViewController");
  registerDiaryScene<PhotosDiaryViewController>("PhotosDiaryViewController");
  // The next participant on this device sees nothing of this one's diary.
  SessionResetHooks::add("diaries", [] {
    diaryImageCache().removeAll();
    diaryPictureBytes().removeAll();
    removeRecordingFiles();
  });
}

}  // namespace app
