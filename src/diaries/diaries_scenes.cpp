#include "src/diaries/diaries_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/base/sign_out_notices.h"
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
    const std::size_t count = unsentRecordingCount();
    if (count == 0) return std::nullopt;
    // One whose reply was lost may be on the server already: the words claim no more than "not
    // sent", and sent again from My Diary under its key it is stored once either way.
    const bool one = count == 1;
    return std::to_string(count) + (one ? " voice recording on this phone is" : " voice recordings on this phone are") +
           " not sent yet. " + (one ? "It stays" : "They stay") +
           " here, out of reach of anyone else who signs in, and " + (one ? "comes" : "come") +
           " back to My Diary, to send from there, when you sign in again.";
  });
}

}  // namespace app
