#include "platform/media/audio_recorder.h"

#include <algorithm>
#include <mutex>

#include "platform/foundation/run_loop.h"
#include "platform/media/aac_file.h"

namespace platform {
namespace {

struct SharedSource {
  std::mutex mutex;
  AudioSource source = AudioSource::tone(440);
};

SharedSource& sharedSource() {
  static SharedSource shared;
  return shared;
}

// The encoder's bit rate for the quality key: 16 kbit/s at medium quality for speech at
// 16 kHz, scaled with the quality and the sample rate.
int bitRateFor(const AudioRecorderSettings& settings) {
  const double perChannel = 16000.0 * (0.5 + settings.encoderAudioQuality / 128.0) * (settings.sampleRate / 16000.0);
  return std::clamp(static_cast<int>(perChannel), 8000, 320000);
}

}  // namespace

std::shared_ptr<AVAudioRecorder> AVAudioRecorder::make(const std::filesystem::path& url,
                                                       const AudioRecorderSettings& settings,
                                                       std::optional<MediaError>& error) {
  error.reset();
  const bool supported = settings.formatID == kAudioFormatMPEG4AAC && settings.numberOfChannels == 1 &&
                         settings.sampleRate >= 8000 && settings.sampleRate <= 48000;
  if (!supported) {
    error = MediaError{"The operation couldn’t be completed. (OSStatus error 1718449215.)"};
    return nullptr;
  }
  std::error_code ignored;
  if (url.filename().empty() || !std::filesystem::is_directory(url.parent_path(), ignored)) {
    error = MediaError{"The operation couldn’t be completed. (OSStatus error 2003334207.)"};
    return nullptr;
  }
  return std::shared_ptr<AVAudioRecorder>(new AVAudioRecorder(url, settings));
}

AVAudioRecorder::~AVAudioRecorder() {
  if (limitTimer_) limitTimer_->invalidate();
}

bool AVAudioRecorder::prepareToRecord() { return true; }

bool AVAudioRecorder::record() {
  if (!started_) started_ = Date::now();
  return true;
}

bool AVAudioRecorder::recordForDuration(TimeInterval duration) {
  record();
  limit_ = duration;
  if (limitTimer_) limitTimer_->invalidate();
  std::weak_ptr<AVAudioRecorder> weak = weak_from_this();
  limitTimer_ = Timer::scheduledTimer(std::max(0.0, duration - currentTime()), false, [weak](Timer&) {
    if (auto self = weak.lock()) self->stop();
  });
  return true;
}

TimeInterval AVAudioRecorder::currentTime() const {
  if (!started_) return 0;
  const TimeInterval elapsed = Date::now().timeIntervalSince(*started_);
  return std::max(0.0, limit_ ? std::min(elapsed, *limit_) : elapsed);
}

void AVAudioRecorder::stop() {
  if (!started_) return;
  finish();
}

void AVAudioRecorder::finish() {
  const TimeInterval length = currentTime();
  const Date began = *started_;
  started_.reset();
  limit_.reset();
  if (limitTimer_) limitTimer_->invalidate();
  AudioSource source = AudioSource::tone(440);
  {
    std::lock_guard lock(sharedSource().mutex);
    source = sharedSource().source;
  }
  const int rate = static_cast<int>(settings_.sampleRate);
  std::optional<MediaError> error;
  auto samples = source.samples(length, rate, error);
  if (samples) error = writeAACFile(url_, *samples, rate, bitRateFor(settings_), began);
  // The report keeps the recorder alive, so an owner that lets it go at once still hears of the end.
  RunLoop::main().post([self = shared_from_this(), error] {
    auto listener = self->delegate.lock();
    if (!listener) return;
    if (error) listener->audioRecorderEncodeErrorDidOccur(*self, *error);
    listener->audioRecorderDidFinishRecording(*self, !error);
  });
}

void AVAudioRecorder::setSource(AudioSource source) {
  std::lock_guard lock(sharedSource().mutex);
  sharedSource().source = std::move(source);
}

void AVAudioRecorder::resetSource() { setSource(AudioSource::tone(440)); }

}  // namespace platform
