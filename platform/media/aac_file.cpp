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
  static const bool once = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)once;
}

MediaError encodeError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return MediaError{std::string("The operation couldn’t be completed. (") + text + ")"};
}

// The muxer, the encoder and the frame of one file, released together.
struct Encoding {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  AVStream* stream = nullptr;

  // The file's bytes: the muxer writes here and seeks back to fill in sizes, and the file is
  // written whole once they are complete.
  Data bytes;
  std::int64_t position = 0;

  ~Encoding() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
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
    format->pb = avio_alloc_context(buffer, bufferSize, 1, this, nullptr, &Encoding::write, &Encoding::seek);
    if (!format->pb) {
      av_free(buffer);
      return AVERROR(ENOMEM);
    }
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    return 0;
  }

  static int write(void* opaque, std::uint8_t* data, int size) {
    auto& self = *static_cast<Encoding*>(opaque);
    const auto end = static_cast<std::size_t>(self.position) + static_cast<std::size_t>(size);
    if (self.bytes.size() < end) self.bytes.resize(end);
    std::memcpy(self.bytes.data() + self.position, data, static_cast<std::size_t>(size));
    self.position = static_cast<std::int64_t>(end);
    return size;
  }

  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    auto& self = *static_cast<Encoding*>(opaque);
    const auto size = static_cast<std::int64_t>(self.bytes.size());
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t target = offset;
    if ((whence & 3) == SEEK_CUR) target += self.position;
    if ((whence & 3) == SEEK_END) target += size;
    if (target < 0) return AVERROR(EINVAL);
    self.position = target;
    return target;
  }

  // Sends a frame (none flushes) and writes every packet the encoder gives back.
  int push(AVFrame* input) {
    int result = avcodec_send_frame(codec, input);
    while (result >= 0) {
      result = avcodec_receive_packet(codec, packet);
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return 0;
      if (result < 0) return result;
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      result = av_interleaved_write_frame(format, packet);
    }
    return result;
  }
};

int encode(Encoding& encoding, const std::vector<float>& samples, int sampleRate, int bitRate,
           std::optional<Date> created) {
  int result = avformat_alloc_output_context2(&encoding.format, nullptr, "ipod", nullptr);
  if (result < 0) return result;
  if (created) {
    const auto seconds = static_cast<std::time_t>(created->timeIntervalSince1970());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char iso[32];
    std::strftime(iso, sizeof iso, "%Y-%m-%dT%H:%M:%SZ", &utc);
    av_dict_set(&encoding.format->metadata, "creation_time", iso, 0);
  }
  const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!aac) return AVERROR_ENCODER_NOT_FOUND;
  encoding.stream = avformat_new_stream(encoding.format, nullptr);
  encoding.codec = avcodec_alloc_context3(aac);
  encoding.frame = av_frame_alloc();
  encoding.packet = av_packet_alloc();
  if (!encoding.stream || !encoding.codec || !encoding.frame || !encoding.packet) return AVERROR(ENOMEM);
  AVCodecContext& codec = *encoding.codec;
  codec.sample_fmt = AV_SAMPLE_FMT_FLTP;
  codec.sample_rate = sampleRate;
  codec.bit_rate = bitRate;
  codec.time_base = AVRational{1, sampleRate};
  av_channel_layout_default(&codec.ch_layout, 1);
  if (encoding.format->oformat->flags & AVFMT_GLOBALHEADER) codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((result = avcodec_open2(&codec, aac, nullptr)) < 0) return result;
  if ((result = avcodec_parameters_from_context(encoding.stream->codecpar, &codec)) < 0) return result;
  encoding.stream->time_base = codec.time_base;
  if ((result = encoding.openMemoryOutput()) < 0) return result;
  if ((result = avformat_write_header(encoding.format, nullptr)) < 0) return result;

  AVFrame& frame = *encoding.frame;
  frame.nb_samples = codec.frame_size;
  frame.format = codec.sample_fmt;
  frame.sample_rate = sampleRate;
  av_channel_layout_copy(&frame.ch_layout, &codec.ch_layout);
  if ((result = av_frame_get_buffer(&frame, 0)) < 0) return result;
  for (std::size_t at = 0; at < samples.size(); at += static_cast<std::size_t>(codec.frame_size)) {
    if ((result = av_frame_make_writable(&frame)) < 0) return result;
    const std::size_t count = std::min(samples.size() - at, static_cast<std::size_t>(codec.frame_size));
    auto* channel = reinterpret_cast<float*>(frame.data[0]);
    std::memcpy(channel, samples.data() + at, count * sizeof(float));
    std::fill(channel + count, channel + codec.frame_size, 0.0f);
    frame.pts = static_cast<std::int64_t>(at);
    if ((result = encoding.push(&frame)) < 0) return result;
  }
  if ((result = encoding.push(nullptr)) < 0) return result;
  if ((result = av_write_trailer(encoding.format)) < 0) return result;
  avio_flush(encoding.format->pb);
  return encoding.format->pb->error;
}

// Reads the bytes as FFmpeg's input, with seeking.
struct MemoryReader {
  const Data& bytes;
  std::int64_t position = 0;

  static int read(void* opaque, std::uint8_t* buffer, int size) {
    auto& reader = *static_cast<MemoryReader*>(opaque);
    const auto left = static_cast<std::int64_t>(reader.bytes.size()) - reader.position;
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
    if (target < 0 || target > size) return -1;
    reader.position = target;
    return target;
  }
};

}  // namespace

std::optional<MediaError> encodeAACFile(const std::vector<float>& samples, int sampleRate, int bitRate,
                                        std::optional<Date> created, Data& bytes) {
  quietLibraries();
  Encoding encoding;
  const int result = encode(encoding, samples, sampleRate, bitRate, created);
  if (result < 0) return encodeError(result);
  bytes = std::move(encoding.bytes);
  return std::nullopt;
}

std::optional<MediaError> writeAACFile(const std::filesystem::path& file, const std::vector<float>& samples,
                                       int sampleRate, int bitRate, std::optional<Date> created) {
  Data bytes;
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
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) == 0) {
      const int audio = avformat_find_stream_info(format, nullptr) >= 0
                            ? av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)
                            : -1;
      if (audio >= 0 && format->duration != AV_NOPTS_VALUE && format->duration >= 0) {
        duration = static_cast<double>(format->duration) / AV_TIME_BASE;
      }
      avformat_close_input(&format);
    }
  }
  avformat_free_context(format);
  if (io) av_freep(&io->buffer);
  avio_context_free(&io);
  return duration;
}

}  // namespace platform
