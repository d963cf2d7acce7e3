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
    std::ofstream(platform::AppFolders::documents() / "Morning walk.m4a") << "recorded";
    EXPECT_FALSE(leftBehind().empty()) << "the traces are there to begin with";
  }

  void expectNoneLeft() const {
    EXPECT_EQ(leftBehind(), "");
    EXPECT_EQ(platform::RemoteImageLoader::shared().cachedImage(url_), nullptr);
    EXPECT_EQ(diaryImageCache().byteCount(), 0u);
  }

 private:
  // The participant's files still in the next participant's reach, one a line: an unsent recording
  // is set aside in a private folder for its owner, not left in the documents folder.
  static std::string leftBehind() {
    std::string found;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(platform::AppFolders::dataRoot(), error), end;
         !error && entry != end; entry.increment(error)) {
      const auto path = entry->path();
      if (path.filename() == "Held recordings") {
        entry.disable_recursion_pending();
        continue;
      }
      const bool picture = path.parent_path().filename() == "remote-images";
      if ((picture || path.extension() == ".m4a") && entry->is_regular_file()) found += path.string() + "\n";
    }
    return found;
  }

  std::string url_;
};

}  // namespace app
