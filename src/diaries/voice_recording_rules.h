#pragma once

#include <optional>
#include <string>

namespace app {

// The recording screen's rules, apart from its views: what a tap on the record button does, the
// second counter that ends a recording at five minutes, and what Submit needs first.
class VoiceRecordingRules {
 public:
  static constexpr int shortestStop = 10;
  static constexpr int longestRecording = 300;

  enum class Action { none, start, stop };
  struct Answer {
    Action action = Action::none;
    std::optional<std::string> alert;
  };

  // `title`: the field's text, none when it has no text at all. A running recording stops only
  // after more than ten counted seconds; a new one needs a title and the microphone.
  Answer recordTapped(const std::optional<std::string>& title, bool microphoneAllowed);
  // One second of a running recording; true when it has reached its longest and must end.
  bool tick();
  // Before an upload: none when it may go; an empty text when Submit ends silently.
  std::optional<std::string> submitProblem(const std::optional<std::string>& title, bool recordingStarted) const;

  void recordingStarted() { recording_ = true; }
  void recordingEnded() { recording_ = false; }
  bool isRecording() const { return recording_; }
  int secondsToCount() const { return seconds_; }

 private:
  bool recording_ = false;
  int seconds_ = 0;
};

}  // namespace app
