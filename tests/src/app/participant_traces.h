#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/app_folders.h"
#include "platform/graphics/image.h"
#include "platform/ui/packages/remote_image_loader.h"
#include "src/diaries/photos_diary_table_view_cell.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/test_back_end.h"

namespace app {

// What a participant leaves on this device while signed in: a downloaded picture (kept on disk
// and in memory, as photo reviews and chat pictures are), a diary picture in memory and a voice
// recording. However the session ends, none of it may stay for the next participant.
class ParticipantTraces {
 public:
  explicit ParticipantTraces(testing_support::TestBackEnd& backEnd) : url_(backEnd.baseURL() + "pictures/review.png") {
    const auto picture = platform::UIImage::named("record")->pngData();
    backEnd.reply("GET", "/pictures/review.png",
                  testing_support::ScriptedReply(200, std::string(picture.begin(), picture.end())));
    auto& loader = platform::RemoteImageLoader::shared();
    loader.setLocalNetworkOrigins({backEnd.baseURL()});
    bool loaded = false;
    loader.loadImage(url_, [&loaded](auto image, auto) { loaded = image != nullptr; });
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return loaded; }));
    diaryImageCache().insert("diary/1.jpg", platform::UIImage::fromData(picture));
    const auto documents = platform::AppFolders::documents();
    std::ofstream(documents / "Morning walk.m4a") << "recorded";
    // A copy a write cut short left (hidden, and in an earlier version's naming), a document of
    // another kind and the recorder's scratch file: the participant's, whatever their names.
    std::ofstream(documents / ".Evening.m4a.partial-Ab3xZ9") << "recorded, not yet renamed";
    std::ofstream(documents / "Evening.m4a.Ab3xZ9") << "recorded, not yet renamed";
    std::ofstream(documents / "Itch notes.txt") << "written";
    std::ofstream(platform::AppFolders::temporary() / "voice-note.m4a") << "recording";
    EXPECT_FALSE(leftBehind().empty()) << "the traces are there to begin with";
  }

  void expectNoneLeft() const {
    EXPECT_EQ(leftBehind(), "");
    EXPECT_EQ(platform::RemoteImageLoader::shared().cachedImage(url_), nullptr);
    EXPECT_EQ(diaryImageCache().byteCount(), 0u);
  }

 private:
  // Every file of the app's folders still in the next participant's reach, one a line. What the
  // stores keep (session keys removed, settings that outlive a session), the private folder
  // where a participant's unsent files are held for them, and the cloud stand-in's folder (the
  // remote services' side) are not.
  static std::string leftBehind() {
    namespace fs = std::filesystem;
    const fs::path root = platform::AppFolders::dataRoot();
    const fs::path library = root / "Library";
    const auto isStoreOrHeld = [&library](const fs::path& path) {
      for (const char* kept : {"keychain.json", "user_defaults.json", "user_defaults.values", "Held recordings", "cloud"}) {
        if (path == library / kept) return true;
      }
      return false;
    };
    std::string found;
    for (const char* top : {"Documents", "Library", "tmp"}) {
      std::error_code error;
      for (fs::recursive_directory_iterator entry(root / top, error), end; !error && entry != end;
           entry.increment(error)) {
        if (isStoreOrHeld(entry->path())) {
          entry.disable_recursion_pending();
          continue;
        }
        std::error_code ignored;
        if (!entry->is_directory(ignored)) found += entry->path().string() + "\n";
      }
    }
    return found;
  }

  std::string url_;
};

}  // namespace app
