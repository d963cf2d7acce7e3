#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/call.h"
#include "server/study_state.h"

namespace study_server {

// The pictures and recordings calls carry. Each is checked whole and written to a file of its
// own before the call's handler runs, with the lock let go; the handler then gives the file to
// the participant in the same transaction as the record that names it.

// The bytes of a picture or recording sent as Base64 text; none for text that is none.
std::optional<std::string> decodedMedia(const std::string& text);

// Whether the field `key` of a record of `kind` holds a picture or recording.
bool isMediaField(const std::string& kind, const std::string& key);

// Outside the lock, for a signed-in call: every field of `kind` that holds a picture is decoded
// whole in a decoding turn, every recording opened by FFmpeg there, and each that passes is
// written to a file; one that does not keeps the reason it is refused, for the handler.
void stageMedia(StudyState& state, Call& call, const std::string& kind);

// Refuses, in words, a call that records a photograph and carries no picture: such a call would
// replace a photograph by none.
void requirePicture(const Call& call, const std::string& kind);

// Under the lock: the stored name of the call's picture or recording in `key`, its row now
// written in the call's transaction and its bytes counted toward what the participant stores;
// nothing for an empty field. A field that did not pass its check is refused with its reason.
std::optional<std::string> keepMedia(StudyState& state, const Call& call, const std::string& kind,
                                     const std::string& key);
// Refuses, with its reason, a field that holds what is not the picture or recording it should.
void checkMedia(const Call& call, const std::string& kind, const std::string& key);
// Whether the field holds a picture or recording that passed its check.
bool hasMedia(const Call& call, const std::string& key);

inline constexpr const char* unreadableRecording = "The recording could not be read. Please record it again.";

}  // namespace study_server
