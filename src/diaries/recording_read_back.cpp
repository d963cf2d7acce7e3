#include "src/diaries/recording_read_back.h"

#include <algorithm>

#include "src/diaries/diary_texts.h"
#include "src/diaries/voice_upload_body.h"
#include "src/network/base_url.h"
#include "src/network/data_view_model.h"
#include "src/network/http_start.h"

namespace app {

namespace {

// The recording at an address of the study's list, as it came; a reply other than the recording
// itself (a refusal, a page) is a failed read.
void decodeStoredRecording(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                           const RawCallback& deliver) {
  if (body && response && response->statusCode / 100 != 2) {
    return deliver(std::nullopt, std::nullopt, "The recording could not be read (" +
                                                   std::to_string(response->statusCode) + ")");
  }
  DataViewModel::passRawReply(body, failure, deliver);
}

}  // namespace

RecordingSearch searchFor(const std::vector<std::string>& titles, const std::string& path, const platform::Data& bytes,
                          const std::vector<MyDiaryModel>& listed, bool wholeDiaryList) {
  RecordingSearch search;
  search.absenceProvesNotStored = wholeDiaryList && path == voiceDiaryUploadPath;
  const std::string uploadedAs = voiceUploadFileName(bytes);
  for (const auto& entry : listed) {
    if (entry.fileName == uploadedAs) {
      search.named = true;
      return search;
    }
    const bool givenTitle = entry.title && std::any_of(titles.begin(), titles.end(), [&](const std::string& title) {
                              return trimmedWhitespace(*entry.title) == trimmedWhitespace(title);
                            });
    if (givenTitle && entry.filePath && isOpenableAddress(*entry.filePath)) {
      search.addressesToCompare.push_back(*entry.filePath);
    }
  }
  return search;
}

StoredFileRead storedRecordingRead() {
  return {[](const std::string& address) { return httpStart(platform::URLRequest(address, "GET")); },
          &decodeStoredRecording};
}

RequestStart voiceListRead(const std::string& path, std::int64_t participant, platform::Date givenOn) {
  if (path == voiceDiaryUploadPath) return routerStart(WebApiType::GetVoiceNotesList(participant), RouterSend::data);
  return routerStart(WebApiType::GetFlareVoiceNotesList(participant, backEndDay(givenOn)), RouterSend::data);
}

std::vector<std::string> titlesGiven(const RecordingUpload& upload) {
  std::vector<std::string> titles = {upload.title};
  if (upload.givenAs) titles.push_back(*upload.givenAs);
  if (upload.keptIn && upload.file) {
    if (const auto given = howRecordingWasGiven(*upload.keptIn, *upload.file)) titles.push_back(given->title);
  }
  return titles;
}

}  // namespace app
