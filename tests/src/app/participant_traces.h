#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/app_folders.h"
#include "platform/graphics/image.h"
#include "platform/ui/packages/remote_image_loader.h"
#include "src/base/session_store.h"
#include "src/diaries/photos_diary_table_view_cell.h"
#include "src/diaries/recording_file.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/test_back_end.h"

namespace app {

// What a participant leaves on this device while signed in: a downloaded picture (kept on disk
// and in memory, as photo reviews and chat pictures are), a diary picture in memory and a voice
// recording. However the session ends, none of it may stay in the next participant's reach.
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
    // A recording not sent, a copy a write cut short left and the recorder's output, where the
    // signed-in participant's recordings live.
    if (!storedUserId()) Stored::userIdNumber.set(1);
    Stored::loggedIn.set(true);
    const auto place = *signedInRecordingsFolder();
    std::ofstream(place / "Morning walk.m4a") << "recorded";
    std::ofstream(place / ".Evening.m4a.partial-Ab3xZ9") << "recorded, not yet renamed";
    std::ofstream(*recorderOutputFile()) << "recording";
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
  // where each participant's unsent recordings live, and the cloud stand-in's folder (the remote
  // services' side) are not.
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
