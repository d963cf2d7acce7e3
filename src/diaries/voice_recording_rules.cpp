/*
 * Keeps the recording flag and the second count from which taps, ticks and submissions are judged.
 * The caller reports the recorder's real start and end through recordingStarted and
 * recordingEnded; a start answer alone does not set the flag.
 */
#include "src/diaries/voice_recording_rules.h"

#include <algorithm>

namespace app {

VoiceRecordingRules::Answer VoiceRecordingRules::recordTapped(const std::optional<std::string>& title,
                                                              bool microphoneAllowed) {
  // At 10 counted seconds the tap still does nothing; at 11 it stops.
  if (recording_) return {seconds_ > shortestStop ? Action::stop : Action::none, std::nullopt};
  seconds_ = 0;
  if (!title) return {};
  if (title->empty()) return {Action::none, "Please enter the title first"};
  if (!microphoneAllowed) {
    return {Action::none, "Microphone permission is required to record audio please go to Settings to allow"};
  }
  return {Action::start, std::nullopt};
}

bool VoiceRecordingRules::tick() {
  ++seconds_;
  // True on the one tick from 299 to 300, not on later ones.
  return seconds_ == longestRecording;
}

std::optional<std::string> VoiceRecordingRules::submitProblem(const std::optional<std::string>& title,
                                                              bool recordingStarted) const {
  if (!title) return std::string();
  // An empty title passes all_of too, so it gets this alert.
  if (std::all_of(title->begin(), title->end(), [](char c) { return c == ' '; })) return "Please enter the title";
  if (!recordingStarted) return "Please record an audio";
  if (recording_) return "Please stop the recording to submit it";
  return std::nullopt;
}

}  // namespace app
