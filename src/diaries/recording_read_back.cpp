/*
 * Works out whether the study already holds a recording whose upload was left in doubt. The list
 * picked by voiceListRead goes to searchFor, which looks for the recording's upload name or else
 * gathers addresses under its titles, and storedRecordingOf fetches a file and compares it.
 * titlesGiven and lastSentAt add what the note beside the phone's copy tells about earlier
 * sendings.
 */
#include "src/diaries/recording_read_back.h"

#include <algorithm>

#include "src/diaries/diary_texts.h"
#include "src/diaries/voice_upload_body.h"
#include "src/network/base_url.h"
#include "src/network/data_view_model.h"
#include "src/network/http_start.h"

namespace app {

RecordingSearch searchFor(const std::vector<std::string>& titles, const std::string& path, const platform::Data& bytes,
                          const std::vector<MyDiaryModel>& listed, bool wholeDiaryList) {
  RecordingSearch search;
  search.absenceProvesNotStored = wholeDiaryList && path == voiceDiaryUploadPath;
  const std::string uploadedAs = voiceUploadFileName(bytes);
  for (const auto& entry : listed) {
    // The name is derived from the bytes, so a match settles it whatever the title; addresses
    // gathered from earlier entries stay in the result.
    if (entry.fileName == uploadedAs) {
      search.named = true;
      return search;
    }
    // Trimmed on both sides, so " Walk " matches "Walk"; an entry without a title never does.
    const bool givenTitle = entry.title && std::any_of(titles.begin(), titles.end(), [&](const std::string& title) {
                              return trimmedWhitespace(*entry.title) == trimmedWhitespace(title);
                            });
    if (givenTitle && entry.filePath && isOpenableAddress(*entry.filePath)) {
      search.addressesToCompare.push_back(*entry.filePath);
    }
  }
  return search;
}

SentFile storedRecordingOf(platform::Data bytes) {
  return {{[](const std::string& address) { return httpStart(platform::URLRequest(address, "GET")); },
           storedFileDownload([](const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                 const RawCallback& deliver) { DataViewModel::passRawReply(body, failure, deliver); })},
          [bytes = std::move(bytes)](const platform::Data& stored) { return !bytes.empty() && stored == bytes; }};
}

RequestStart voiceListRead(const std::string& path, std::int64_t participant, const std::string& day) {
  // `day` plays no part here, so callers may pass an empty one.
  if (path == voiceDiaryUploadPath) return routerStart(WebApiType::GetVoiceNotesList(participant), RouterSend::data);
  return routerStart(WebApiType::GetFlareVoiceNotesList(participant, day), RouterSend::data);
}

platform::Date lastSentAt(const RecordingUpload& upload, SubmissionKey& key) {
  // The note's sending time comes first, then the noted key's, and the key in hand only when
  // neither exists.
  if (upload.keptIn && upload.file) {
    const auto given = howRecordingWasGiven(*upload.keptIn, *upload.file);
    if (given && given->sentAt) return *given->sentAt;
    if (given && given->key) return given->key->madeAt;
  }
  return key.carried().madeAt;
}

std::vector<std::string> titlesGiven(const RecordingUpload& upload) {
  // The same title may appear twice, which is harmless: searchFor asks only whether one matches.
  std::vector<std::string> titles = {upload.title};
  if (upload.givenAs) titles.push_back(*upload.givenAs);
  if (upload.keptIn && upload.file) {
    if (const auto given = howRecordingWasGiven(*upload.keptIn, *upload.file)) titles.push_back(given->title);
  }
  return titles;
}

}  // namespace app
