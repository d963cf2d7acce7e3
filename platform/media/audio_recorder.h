#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"
#include "platform/media/aac_file.h"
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
// (".m4a"), whose creation time is the moment the recording began. As on the phone, preparing
// creates the file at the URL (replacing one there) and the recording goes into that very file,
// completed when the recording ends, so ending it makes no other file. As a phone's recorder
// keeps what it has taken on disk, every `checkpointInterval` of recording, and at each pause,
// what is recorded so far is written whole in place of the file (a sibling renamed over it): a
// program killed while recording leaves a whole playable file of at least the last checkpoint
// (less the few frames still in the encoder then). Only the sound new since a checkpoint is encoded. The length recorded is the
// time spent recording on the main run loop's clock, so tests decide it by advancing their clock;
// a pause and the app's time in the background (an app without background audio records nothing
// there: its recording is interrupted and stays paused until `record` resumes it) are not
// counted. The delegate hears of the end on a later turn of the main loop.
class AVAudioRecorder : public std::enable_shared_from_this<AVAudioRecorder> {
 public:
  // None, with the error, for a format other than AAC, a channel count other than 1, a
  // sample rate outside 8 to 48 kHz, or a folder that does not exist.
  static std::shared_ptr<AVAudioRecorder> make(const std::filesystem::path& url, const AudioRecorderSettings& settings,
                                               std::optional<MediaError>& error);
  ~AVAudioRecorder();

  // Creates the file at the URL, owner-only, for the recording; false when it cannot be made.
  bool prepareToRecord();
  // Starts the recording, or resumes a paused one; prepares first when that was not done.
  bool record();
  // Records for at most `duration` seconds, then ends by itself as a successful recording.
  bool recordForDuration(TimeInterval duration);
  // Holds the recording; `record` goes on with it in the same file.
  void pause();
  // Ends the recording, paused or not, and completes its file.
  void stop();
  // Recording now: not before the start, nor while paused, nor after the end.
  bool isRecording() const { return resumed_.has_value(); }
  // The seconds recorded so far.
  TimeInterval currentTime() const;
  const std::filesystem::path& url() const { return url_; }
  const AudioRecorderSettings& settings() const { return settings_; }

  std::weak_ptr<AVAudioRecorderDelegate> delegate;

  // What every recorder hears from now on; a 440 Hz tone until set.
  static void setSource(AudioSource source);
  static void resetSource();

  static constexpr TimeInterval checkpointInterval = 5;

 private:
  AVAudioRecorder(std::filesystem::path url, AudioRecorderSettings settings)
      : url_(std::move(url)), settings_(settings) {}
  void finish();
  void armLimit();
  void armCheckpoints();
  // What is recorded so far, written whole to the file.
  void checkpoint();
  // Encodes what the source gave from the last call up to `length`.
  std::optional<MediaError> encodeUpTo(TimeInterval length);

  std::filesystem::path url_;
  AudioRecorderSettings settings_;
  // The recording's file is made, from its preparation until the recording ends.
  bool prepared_ = false;
  // The length the file holds whole, written at the latest checkpoint.
  TimeInterval checkpointed_ = 0;
  std::shared_ptr<Timer> checkpointTimer_;
  // The recording's encoder, fed at each checkpoint and at the end, and how many samples it took.
  std::unique_ptr<AACEncoder> encoder_;
  std::size_t samplesEncoded_ = 0;
  // When the recording began, and since when it has been recording again after a pause.
  std::optional<Date> started_;
  std::optional<Date> resumed_;
  // What was recorded before the latest pause.
  TimeInterval recordedBefore_ = 0;
  std::optional<TimeInterval> limit_;
  std::shared_ptr<Timer> limitTimer_;
  NotificationCenter::Token interruption_;
};

}  // namespace platform
