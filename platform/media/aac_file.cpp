/*
 * Encodes mono float samples to AAC through FFmpeg, muxes the packets into an MPEG-4 file held in
 * memory, and measures the length of audio given as bytes. Samples pass from `add` through
 * `pending` into whole frames, the codec's packets gather in the encoder's state, and `mux` builds
 * a file from them without using them up, so files can be made while encoding goes on. `finish`
 * pads the remainder, flushes the codec and muxes a last time; a flushed codec takes no more
 * frames, so it must come last. FFmpeg's negative codes travel up as ints and become a MediaError
 * in the public methods.
 */
#include "platform/media/aac_file.h"

#include <cerrno>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/secure_file.h"

namespace platform {
namespace {

void quietLibraries() {
  // The log level is global to the process; the static's initialiser sets it once, even when
  // threads arrive together.
  static const bool once = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)once;
}

MediaError encodeError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  // For a code it does not know, av_strerror still writes a generic text, so the result needs no
  // check.
  av_strerror(code, text, sizeof text);
  return MediaError{std::string("The operation couldn’t be completed. (") + text + ")"};
}

// An MPEG-4 file made in memory: the muxer writes here and seeks back to fill in sizes, and the
// file is handed on whole once they are complete.
struct MemoryFile {
  AVFormatContext* format = nullptr;
  Data bytes;
  std::int64_t position = 0;

  // FFmpeg leaves a caller's own I/O context to the caller, so it goes first, its buffer through
  // `pb->buffer` because FFmpeg may have replaced the one first allocated. A `format` still null
  // is fine here.
  ~MemoryFile() {
    if (format && format->pb) {
      av_freep(&format->pb->buffer);
      avio_context_free(&format->pb);
    }
    avformat_free_context(format);
  }

  int openMemoryOutput() {
    constexpr int bufferSize = 65536;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(bufferSize));
    if (!buffer) return AVERROR(ENOMEM);
    // The context keeps `this` as its opaque pointer, so the object must not move while the muxer
    // can still write.
    format->pb = avio_alloc_context(buffer, bufferSize, 1, this, nullptr, &MemoryFile::write, &MemoryFile::seek);
    if (!format->pb) {
      av_free(buffer);
      return AVERROR(ENOMEM);
    }
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    return 0;
  }

  static int write(void* opaque, std::uint8_t* data, int size) {
    auto& self = *static_cast<MemoryFile*>(opaque);
    // Overwrites inside the file and grows it just when the end is passed: with 100 bytes held, 8
    // bytes at position 40 replace 40 to 47 and the size stays 100.
    const auto end = static_cast<std::size_t>(self.position) + static_cast<std::size_t>(size);
    if (self.bytes.size() < end) self.bytes.resize(end);
    std::memcpy(self.bytes.data() + self.position, data, static_cast<std::size_t>(size));
    self.position = static_cast<std::int64_t>(end);
    return size;
  }

  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    auto& self = *static_cast<MemoryFile*>(opaque);
    const auto size = static_cast<std::int64_t>(self.bytes.size());
    // AVSEEK_SIZE is a question about the size, not a move, so the position stays as it was.
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t target = offset;
    if ((whence & 3) == SEEK_CUR) target += self.position;
    if ((whence & 3) == SEEK_END) target += size;
    if (target < 0) return AVERROR(EINVAL);
    self.position = target;
    return target;
  }
};

// Reads the bytes as FFmpeg's input, with seeking.
struct MemoryReader {
  const Data& bytes;
  std::int64_t position = 0;

  static int read(void* opaque, std::uint8_t* buffer, int size) {
    auto& reader = *static_cast<MemoryReader*>(opaque);
    const auto left = static_cast<std::int64_t>(reader.bytes.size()) - reader.position;
    // FFmpeg wants the end told as AVERROR_EOF, not as a count of zero.
    if (left <= 0) return AVERROR_EOF;
    const auto count = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buffer, reader.bytes.data() + reader.position, static_cast<std::size_t>(count));
    reader.position += count;
    return count;
  }
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    auto& reader = *static_cast<MemoryReader*>(opaque);
    const auto size = static_cast<std::int64_t>(reader.bytes.size());
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t target = offset;
    if ((whence & 3) == SEEK_CUR) target += reader.position;
    if ((whence & 3) == SEEK_END) target += size;
    // The end itself is a valid target, where the next read gives AVERROR_EOF. With 100 bytes, -8
    // from the end lands on 92.
    if (target < 0 || target > size) return -1;
    reader.position = target;
    return target;
  }
};

}  // namespace

struct AACEncoder::State {
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // Every packet the encoder gave, in its time base: each file is made of them all.
  std::vector<AVPacket*> packets;
  // Samples short of a whole frame, waiting for more.
  std::vector<float> pending;
  // Samples sent so far, padding included: the next frame's timestamp, as the codec's time base is
  // one sample.
  std::int64_t sent = 0;

  ~State() {
    for (auto* each : packets) av_packet_free(&each);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
  }

  // Sends a frame (none flushes) and keeps every packet the encoder gives back.
  int push(AVFrame* input) {
    int result = avcodec_send_frame(codec, input);
    // One frame may yield no packet or several, so packets are drained until the codec asks for
    // input (EAGAIN) or is flushed (EOF); both count as success. A failed send skips the loop and
    // is returned.
    while (result >= 0) {
      result = avcodec_receive_packet(codec, packet);
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return 0;
      if (result < 0) return result;
      packets.push_back(av_packet_clone(packet));
      av_packet_unref(packet);
      if (!packets.back()) return AVERROR(ENOMEM);
    }
    return result;
  }

  // Encodes `count` samples from `samples` as one frame, padded with silence.
  int encodeFrame(const float* samples, std::size_t count) {
    // The codec may still hold a reference to the previous frame's buffer; this gives the frame a
    // buffer of its own before the samples are overwritten.
    const int result = av_frame_make_writable(frame);
    if (result < 0) return result;
    // The format is planar float with one channel, so the first plane holds all the samples.
    // `count` must not exceed the codec's frame size.
    auto* channel = reinterpret_cast<float*>(frame->data[0]);
    std::memcpy(channel, samples, count * sizeof(float));
    std::fill(channel + count, channel + codec->frame_size, 0.0f);
    frame->pts = sent;
    sent += codec->frame_size;
    return push(frame);
  }

  // Const and repeatable: the stored packets are referenced, not consumed, and `bytes` is replaced
  // only once the whole file has succeeded.
  int mux(std::optional<Date> created, Data& bytes) const {
    MemoryFile file;
    int result = avformat_alloc_output_context2(&file.format, nullptr, "ipod", nullptr);
    if (result < 0) return result;
    if (created) {
      // Cut to whole seconds and written in UTC, as the Z says: 0 becomes 1970-01-01T00:00:00Z. It
      // has to be in the metadata before the header is written.
      const auto seconds = static_cast<std::time_t>(created->timeIntervalSince1970());
      std::tm utc{};
      gmtime_r(&seconds, &utc);
      char iso[32];
      std::strftime(iso, sizeof iso, "%Y-%m-%dT%H:%M:%SZ", &utc);
      av_dict_set(&file.format->metadata, "creation_time", iso, 0);
    }
    AVStream* stream = avformat_new_stream(file.format, nullptr);
    if (!stream) return AVERROR(ENOMEM);
    if ((result = avcodec_parameters_from_context(stream->codecpar, codec)) < 0) return result;
    stream->time_base = codec->time_base;
    if ((result = file.openMemoryOutput()) < 0) return result;
    if ((result = avformat_write_header(file.format, nullptr)) < 0) return result;
    AVPacket* copy = av_packet_alloc();
    if (!copy) return AVERROR(ENOMEM);
    for (const auto* each : packets) {
      if ((result = av_packet_ref(copy, each)) < 0) break;
      // Writing the header may change the stream's time base, so timestamps are converted from the
      // codec's to the one the muxer settled on.
      av_packet_rescale_ts(copy, codec->time_base, stream->time_base);
      copy->stream_index = stream->index;
      // Takes over the reference in `copy` and leaves it blank, ready for the next packet.
      if ((result = av_interleaved_write_frame(file.format, copy)) < 0) break;
    }
    av_packet_free(&copy);
    if (result < 0) return result;
    if ((result = av_write_trailer(file.format)) < 0) return result;
    // The last bytes may still sit in the I/O buffer; they must reach `file.bytes` before it is
    // moved out.
    avio_flush(file.format->pb);
    if (file.format->pb->error < 0) return file.format->pb->error;
    bytes = std::move(file.bytes);
    return 0;
  }
};

std::unique_ptr<AACEncoder> AACEncoder::make(int sampleRate, int bitRate, std::optional<MediaError>& error) {
  quietLibraries();
  error.reset();
  std::unique_ptr<AACEncoder> encoder(new AACEncoder());
  auto& state = *encoder->state_;
  const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
  const AVOutputFormat* mp4 = av_guess_format("ipod", nullptr, nullptr);
  // From here each step runs only while `result` is not negative, so the first failure falls
  // through to the one exit below.
  int result = aac && mp4 ? 0 : AVERROR_ENCODER_NOT_FOUND;
  if (result >= 0) {
    state.codec = avcodec_alloc_context3(aac);
    state.frame = av_frame_alloc();
    state.packet = av_packet_alloc();
    if (!state.codec || !state.frame || !state.packet) result = AVERROR(ENOMEM);
  }
  if (result >= 0) {
    AVCodecContext& codec = *state.codec;
    codec.sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec.sample_rate = sampleRate;
    codec.bit_rate = bitRate;
    codec.time_base = AVRational{1, sampleRate};
    av_channel_layout_default(&codec.ch_layout, 1);
    // Such a container keeps the codec's configuration in its header, so the codec must put it in
    // its extradata; the flag counts only when set before opening.
    if (mp4->flags & AVFMT_GLOBALHEADER) codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    result = avcodec_open2(&codec, aac, nullptr);
  }
  if (result >= 0) {
    // The frame size is known once the codec is open, and av_frame_get_buffer sizes the buffer
    // from these fields, so they come first.
    state.frame->nb_samples = state.codec->frame_size;
    state.frame->format = state.codec->sample_fmt;
    state.frame->sample_rate = sampleRate;
    result = av_channel_layout_copy(&state.frame->ch_layout, &state.codec->ch_layout);
  }
  if (result >= 0) result = av_frame_get_buffer(state.frame, 0);
  if (result < 0) {
    error = encodeError(result);
    // Dropping `encoder` frees whatever its state had allocated by then.
    return nullptr;
  }
  return encoder;
}

AACEncoder::AACEncoder() : state_(std::make_unique<State>()) {}
AACEncoder::~AACEncoder() = default;

std::optional<MediaError> AACEncoder::add(const float* samples, std::size_t count) {
  auto& state = *state_;
  state.pending.insert(state.pending.end(), samples, samples + count);
  const auto frame = static_cast<std::size_t>(state.codec->frame_size);
  std::size_t at = 0;
  // With frames of 1024, 300 samples pending and 2000 added, two frames go out and 252 samples
  // stay. The used ones are erased together after the loop, so the rest is moved once.
  for (; state.pending.size() - at >= frame; at += frame) {
    if (const int result = state.encodeFrame(state.pending.data() + at, frame); result < 0) return encodeError(result);
  }
  state.pending.erase(state.pending.begin(), state.pending.begin() + static_cast<std::ptrdiff_t>(at));
  return std::nullopt;
}

// The codec may hold back its first packets, so this can be true even after `add` was given
// samples.
bool AACEncoder::empty() const { return state_->packets.empty(); }

std::optional<MediaError> AACEncoder::file(std::optional<Date> created, Data& bytes) const {
  if (const int result = state_->mux(created, bytes); result < 0) return encodeError(result);
  return std::nullopt;
}

std::optional<MediaError> AACEncoder::finish(std::optional<Date> created, Data& bytes) {
  auto& state = *state_;
  int result = 0;
  // After a successful `add` less than one frame is left, so a single padded frame takes it all.
  if (!state.pending.empty()) result = state.encodeFrame(state.pending.data(), state.pending.size());
  state.pending.clear();
  if (result >= 0) result = state.push(nullptr);
  if (result < 0) return encodeError(result);
  return file(created, bytes);
}

std::optional<MediaError> encodeAACFile(const std::vector<float>& samples, int sampleRate, int bitRate,
                                        std::optional<Date> created, Data& bytes) {
  std::optional<MediaError> error;
  auto encoder = AACEncoder::make(sampleRate, bitRate, error);
  if (!encoder) return error;
  if ((error = encoder->add(samples.data(), samples.size()))) return error;
  return encoder->finish(created, bytes);
}

std::optional<MediaError> writeAACFile(const std::filesystem::path& file, const std::vector<float>& samples,
                                       int sampleRate, int bitRate, std::optional<Date> created) {
  Data bytes;
  // Encoding ends before the disk is touched, so a failure here leaves an existing file as it was.
  if (auto error = encodeAACFile(samples, sampleRate, bitRate, created, bytes)) return error;
  // Written beside the file and renamed over it once synced: a crash or a full disk leaves the
  // old file or the new one under the name, never a part of one.
  if (!SecureFile::write(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    return MediaError{"The operation couldn’t be completed. (OSStatus error 2003334207.)"};
  }
  return std::nullopt;
}

std::optional<double> audioDuration(const Data& bytes) {
  quietLibraries();
  if (bytes.empty()) return std::nullopt;
  MemoryReader reader{bytes};
  constexpr int bufferSize = 4096;
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(bufferSize));
  AVIOContext* io =
      avio_alloc_context(buffer, bufferSize, 0, &reader, &MemoryReader::read, nullptr, &MemoryReader::seek);
  AVFormatContext* format = avformat_alloc_context();
  std::optional<double> duration;
  if (io && format) {
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // With no name or format given, FFmpeg probes the bytes. On failure it frees `format` and sets
    // it to null, as closing does too, so the free further down is then harmless.
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) == 0) {
      const int audio = avformat_find_stream_info(format, nullptr) >= 0
                            ? av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)
                            : -1;
      if (audio >= 0 && format->duration != AV_NOPTS_VALUE && format->duration >= 0) {
        // The container's duration is in microseconds: 2500000 gives 2.5 seconds.
        duration = static_cast<double>(format->duration) / AV_TIME_BASE;
      }
      avformat_close_input(&format);
    }
  }
  avformat_free_context(format);
  // Probing may have replaced the buffer, so the one freed is the context's current one.
  if (io) av_freep(&io->buffer);
  avio_context_free(&io);
  return duration;
}

}  // namespace platform
