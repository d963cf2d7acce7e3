#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/foundation/date.h"
#include "platform/foundation/timer.h"
#include "platform/media/audio_source.h"
#include "platform/media/media_error.h"

namespace platform {

// The four-character code of MPEG-4 AAC, 'aac '.
inline constexpr std::uint32_t kAudioFormatMPEG4AAC = 0x61616320;
inline constexpr int AVAudioQualityMedium = 0x40;

// The recorder's settings dictionary, one member per key the app sets.
struct AudioRecorderSettings {
  std::uint32_t formatID = kAudioFormatMPEG4AAC;   // AVFormatIDKey
  double sampleRate = 44100;                       // AVSampleRateKey
  int numberOfChannels = 1;                        // AVNumberOfChannelsKey
  int encoderAudioQuality = AVAudioQualityMedium;  // AVEncoderAudioQualityKey
};

class AVAudioRecorder;

class AVAudioRecorderDelegate {
 public:
  virtual ~AVAudioRecorderDelegate() = default;
  virtual void audioRecorderDidFinishRecording(AVAudioRecorder& recorder, bool successfully) = 0;
  virtual void audioRecorderEncodeErrorDidOccur(AVAudioRecorder&, const MediaError&) {}
};

// Records what the stand-in microphone hears (`setSource`) into a real AAC file in MPEG-4
// (".m4a"), whose creation time is the moment the recording began. The length recorded is the time between `record` and `stop` on the main run loop's
// clock, so tests decide it by advancing their clock. The file is written when the recording
// ends; the delegate hears of the end on a later turn of the main loop.
class AVAudioRecorder : public std::enable_shared_from_this<AVAudioRecorder> {
 public:
  // None, with the error, for a format other than AAC, a channel count other than 1, a
  // sample rate outside 8 to 48 kHz, or a folder that does not exist.
  static std::shared_ptr<AVAudioRecorder> make(const std::filesystem::path& url, const AudioRecorderSettings& settings,
                                               std::optional<MediaError>& error);
  ~AVAudioRecorder();

  bool prepareToRecord();
  bool record();
  // Records for at most `duration` seconds, then ends by itself as a successful recording.
  bool recordForDuration(TimeInterval duration);
  // Ends the recording and writes the file.
  void stop();
  bool isRecording() const { return started_.has_value(); }
  TimeInterval currentTime() const;
  const std::filesystem::path& url() const { return url_; }
  const AudioRecorderSettings& settings() const { return settings_; }

  std::weak_ptr<AVAudioRecorderDelegate> delegate;

  // What every recorder hears from now on; a 440 Hz tone until set.
  static void setSource(AudioSource source);
  static void resetSource();

 private:
  AVAudioRecorder(std::filesystem::path url, AudioRecorderSettings settings)
      : url_(std::move(url)), settings_(settings) {}
  void finish();

  std::filesystem::path url_;
  AudioRecorderSettings settings_;
  std::optional<Date> started_;
  std::optional<TimeInterval> limit_;
  std::shared_ptr<Timer> limitTimer_;
};

}  // namespace platform
