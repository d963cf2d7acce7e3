#include "src/diaries/recording_read_back.h"

#include "src/diaries/diary_texts.h"
#include "src/diaries/voice_upload_body.h"
#include "src/network/base_url.h"

namespace app {

RecordingSearch searchFor(const KeptRecording& recording, const platform::Data& bytes,
                          const std::vector<MyDiaryModel>& listed, bool wholeDiaryList) {
  RecordingSearch search;
  search.absenceProvesNotStored = wholeDiaryList && recording.path == voiceDiaryUploadPath;
  const std::string uploadedAs = voiceUploadFileName(bytes);
  for (const auto& entry : listed) {
    if (entry.fileName == uploadedAs) {
      search.named = true;
      return search;
    }
    const bool sameTitle = entry.title && trimmedWhitespace(*entry.title) == trimmedWhitespace(recording.title);
    if (sameTitle && entry.filePath && isOpenableAddress(*entry.filePath)) {
      search.addressesToCompare.push_back(*entry.filePath);
    }
  }
  return search;
}

}  // namespace app
