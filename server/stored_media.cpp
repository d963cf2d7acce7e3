#include "server/stored_media.h"

#include <openssl/evp.h>

#include <utility>

#include "server/handlers.h"
#include "server/pictures.h"
#include "server/recordings.h"

namespace study_server {
namespace {

enum class Content { picture, jpeg, recording };

// The fields of each kind of record that carry a picture or a recording: Base64 text in a JSON
// body, or the bytes as they are in a multipart form's part.
struct MediaField {
  const char* kind;
  const char* key;
  bool base64;
  Content content;
  const char* refusal;
  // A record that is a photograph: a call that records one carries its picture, as every screen
  // that sends one does.
  bool required = false;
};

constexpr const char* notAPhoto = "The photo could not be read as a picture. Please take or choose another photo.";
constexpr const char* notAJpegPhoto = "The photo could not be read as a JPEG picture. Please choose another photo.";

constexpr MediaField mediaFields[] = {
    {"surveyImage", "partImage", true, Content::picture, notAPhoto, true},
    {"affectedImage", "partImage", true, Content::picture, notAPhoto, true},
    {"galleryImage", "partImage", true, Content::picture, notAPhoto, true},
    {"partImage", "partImage", true, Content::picture, notAPhoto, true},
    {"photoDiary", "photo", true, Content::picture, notAPhoto},
    {"ticket", "attachment", true, Content::picture, notAPhoto},
    {"adverseEvent", "photo", true, Content::picture, notAPhoto},
    {"adverseEvent", "image1", true, Content::picture, notAPhoto},
    {"adverseEvent", "image2", true, Content::picture, notAPhoto},
    {"withdrawal", "signature", true, Content::picture, notAPhoto},
    // The consent pad draws JPEG pictures.
    {"consent", "parentSignature", true, Content::jpeg, notAJpegPhoto},
    {"consent", "patientSignature", true, Content::jpeg, notAJpegPhoto},
    {"voiceNote", "voice", true, Content::recording, unreadableRecording},
    // The recording screen's upload.
    {"voiceNote", "file", false, Content::recording, unreadableRecording},
    // The profile edit's photograph, served to anyone holding its address.
    {"profilePhoto", "file", false, Content::jpeg, notAJpegPhoto},
};

const MediaField* mediaField(const std::string& kind, const std::string& key) {
  for (const MediaField& field : mediaFields) {
    if (kind == field.kind && key == field.key) return &field;
  }
  return nullptr;
}

// The field's text as a record keeps it: a member of the body, else the query's value.
std::string mediaText(const Call& call, const std::string& key) {
  if (const auto found = call.fields.find(key); found != call.fields.end()) return fieldText(*found);
  if (const auto found = call.query.find(key); found != call.query.end()) return found->second;
  return "";
}

// The extension a whole picture is stored under; none for bytes that are not one.
std::optional<std::string> pictureExtension(const std::string& bytes, Content content) {
  if (isWholeJpegPicture(bytes)) return "jpg";
  if (content == Content::picture && isWholePngPicture(bytes)) return "png";
  return std::nullopt;
}

// Checks one field's bytes in a turn and writes them; the field's refusal when they do not pass.
StagedMedia staged(StudyState& state, std::int64_t userId, const MediaField& field, const std::string& bytes) {
  StagedMedia media;
  std::optional<std::string> extension;
  const bool given = state.pictureTurns().inTurn([&] {
    if (field.content != Content::recording) {
      extension = pictureExtension(bytes, field.content);
      return;
    }
    // FFmpeg reads a recording from its file: written first, removed when it is none.
    const std::string name = state.writeFile(userId, field.kind, bytes, "m4a");
    const auto path = state.storedFile(name);
    if (const auto seconds = path ? playableRecordingSeconds(*path) : std::nullopt) {
      media.storedName = name;
      media.seconds = *seconds;
    } else {
      state.removeFile(name);
    }
  });
  if (!given) {
    media.refusal = CallError{503, "The server is busy. Please try again in a moment."};
    return media;
  }
  if (extension) media.storedName = state.writeFile(userId, field.kind, bytes, *extension);
  if (media.storedName.empty()) {
    media.refusal = CallError{400, field.refusal};
  } else {
    media.bytes = static_cast<std::int64_t>(bytes.size());
  }
  return media;
}

}  // namespace

std::optional<std::string> decodedMedia(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::string bytes(text.size() / 4 * 3, '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  std::size_t padding = 0;
  for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) ++padding;
  bytes.resize(static_cast<std::size_t>(length) - padding);
  return bytes;
}

bool isMediaField(const std::string& kind, const std::string& key) { return mediaField(kind, key) != nullptr; }

void stageMedia(StudyState& state, Call& call, const std::string& kind) {
  const std::int64_t userId = participant(call);
  try {
    for (const MediaField& field : mediaFields) {
      if (kind != field.kind) continue;
      const std::string text = mediaText(call, field.key);
      if (text.empty()) continue;
      const auto bytes = field.base64 ? decodedMedia(text) : std::optional<std::string>(text);
      call.media[field.key] = bytes ? staged(state, userId, field, *bytes) : StagedMedia{"", 0, 0, CallError{400, field.refusal}};
    }
  } catch (...) {
    // A file cut short (a full disk) fails the call, and what it wrote goes with it.
    for (const std::string& name : call.writtenFiles()) state.removeFile(name);
    throw;
  }
}

void requirePicture(const Call& call, const std::string& kind) {
  for (const MediaField& field : mediaFields) {
    if (field.required && kind == field.kind && mediaText(call, field.key).empty()) {
      throw CallError{400, std::string("A photograph is sent with its picture in ") + field.key};
    }
  }
}

void checkMedia(const Call& call, const std::string& kind, const std::string& key) {
  if (const auto found = call.media.find(key); found != call.media.end()) {
    if (found->second.refusal) throw *found->second.refusal;
    return;
  }
  // A field its route did not check is never kept.
  const MediaField* field = mediaField(kind, key);
  if (field && !mediaText(call, key).empty()) throw CallError{400, field->refusal};
}

bool hasMedia(const Call& call, const std::string& key) {
  const auto found = call.media.find(key);
  return found != call.media.end() && !found->second.storedName.empty();
}

std::optional<std::string> keepMedia(StudyState& state, const Call& call, const std::string& kind,
                                     const std::string& key) {
  checkMedia(call, kind, key);
  const auto found = call.media.find(key);
  if (found == call.media.end()) return std::nullopt;
  const std::int64_t userId = participant(call);
  checkRoom(state, userId, 0, found->second.bytes);
  state.nameFile(userId, kind, found->second.storedName, found->second.bytes);
  return found->second.storedName;
}

}  // namespace study_server
