#include "platform/media/audio_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string_view>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/secure_file.h"
#include "platform/media/aac_file.h"
#include "platform/ui/application_notifications.h"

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

MediaError unwritable() { return MediaError{"The operation couldn’t be completed. (OSStatus error 2003334207.)"}; }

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
  if (checkpointTimer_) checkpointTimer_->invalidate();
}

bool AVAudioRecorder::prepareToRecord() {
  if (prepared_) return true;
  const int file = ::open(url_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // Owner-only, whoever made the file before.
  prepared_ = file >= 0 && ::fchmod(file, 0600) == 0;
  if (file >= 0) ::close(file);
  return prepared_;
}

bool AVAudioRecorder::record() {
  if (resumed_) return true;
  if (!prepareToRecord()) return false;
  if (!started_) {
    started_ = Date::now();
    // The app in the background records nothing: its session is interrupted, and the recording
    // waits, paused, for the app to resume it.
    std::weak_ptr<AVAudioRecorder> weak = weak_from_this();
    interruption_ = NotificationCenter::defaultCenter().addObserver(
        UIApplicationDidEnterBackgroundNotification, nullptr, [weak](const Notification&) {
          if (auto self = weak.lock()) self->pause();
        });
  }
  resumed_ = Date::now();
  armLimit();
  armCheckpoints();
  return true;
}

bool AVAudioRecorder::recordForDuration(TimeInterval duration) {
  limit_ = duration;
  if (!record()) return false;
  armLimit();
  return true;
}

void AVAudioRecorder::pause() {
  if (!resumed_) return;
  recordedBefore_ = currentTime();
  resumed_.reset();
  if (limitTimer_) limitTimer_->invalidate();
  if (checkpointTimer_) checkpointTimer_->invalidate();
  // Paused (the app gone to the background, where it may be ended unseen): what is recorded is on disk.
  checkpoint();
}

void AVAudioRecorder::armCheckpoints() {
  if (checkpointTimer_) checkpointTimer_->invalidate();
  std::weak_ptr<AVAudioRecorder> weak = weak_from_this();
  checkpointTimer_ = Timer::scheduledTimer(checkpointInterval, true, [weak](Timer& timer) {
    auto self = weak.lock();
    if (!self) return timer.invalidate();
    self->checkpoint();
  });
}

void AVAudioRecorder::checkpoint() {
  const TimeInterval length = currentTime();
  if (!started_ || length <= checkpointed_) return;
  Data bytes;
  if (encodeUpTo(length) || encoder_->empty() || encoder_->file(*started_, bytes)) return;
  if (SecureFile::write(url_, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    checkpointed_ = length;
  }
}

std::optional<MediaError> AVAudioRecorder::encodeUpTo(TimeInterval length) {
  AudioSource source = AudioSource::tone(440);
  {
    std::lock_guard lock(sharedSource().mutex);
    source = sharedSource().source;
  }
  const int rate = static_cast<int>(settings_.sampleRate);
  std::optional<MediaError> error;
  if (!encoder_) {
    encoder_ = AACEncoder::make(rate, bitRateFor(settings_), error);
    samplesEncoded_ = 0;
    if (!encoder_) return error;
  }
  // The source sounds the same from its start whatever the length asked: only what is new is encoded.
  const auto samples = source.samples(length, rate, error);
  if (!samples) return error ? error : unwritable();
  if (samples->size() <= samplesEncoded_) return std::nullopt;
  error = encoder_->add(samples->data() + samplesEncoded_, samples->size() - samplesEncoded_);
  samplesEncoded_ = samples->size();
  // An encoder that failed part way is made again, to take the whole recording at the next call.
  if (error) encoder_.reset();
  return error;
}

void AVAudioRecorder::armLimit() {
  if (limitTimer_) limitTimer_->invalidate();
  if (!limit_ || !resumed_) return;
  std::weak_ptr<AVAudioRecorder> weak = weak_from_this();
  limitTimer_ = Timer::scheduledTimer(std::max(0.0, *limit_ - currentTime()), false, [weak](Timer&) {
    auto self = weak.lock();
    if (!self || !self->limit_) return;
    if (self->currentTime() >= *self->limit_) return self->stop();
    self->armLimit();
  });
}

TimeInterval AVAudioRecorder::currentTime() const {
  const TimeInterval running = resumed_ ? std::max(0.0, Date::now().timeIntervalSince(*resumed_)) : 0.0;
  const TimeInterval recorded = recordedBefore_ + running;
  return limit_ ? std::min(recorded, *limit_) : recorded;
}

void AVAudioRecorder::stop() {
  if (!started_) return;
  finish();
}

void AVAudioRecorder::finish() {
  Data bytes;
  auto error = encodeUpTo(currentTime());
  if (!error) error = encoder_->finish(*started_, bytes);
  encoder_.reset();
  started_.reset();
  resumed_.reset();
  recordedBefore_ = 0;
  checkpointed_ = 0;
  prepared_ = false;
  limit_.reset();
  if (limitTimer_) limitTimer_->invalidate();
  if (checkpointTimer_) checkpointTimer_->invalidate();
  interruption_ = {};
  // Whole in place of the last checkpoint, as each checkpoint was: the file under the URL is always
  // a whole recording, and ending one makes no other file.
  if (!error && !SecureFile::write(url_, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    error = unwritable();
  }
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
