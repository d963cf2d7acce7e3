#include "server/recordings.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cmath>
#include <fstream>

namespace study_server {
namespace {

// Whether the file is MPEG-4 boxes from its first byte to its last: a recording followed by
// anything else (a page, a script) is not one, whatever FFmpeg makes of its start.
bool boxesFillTheFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::error_code failed;
  const std::uint64_t size = std::filesystem::file_size(file, failed);
  if (!in || failed) return false;
  std::uint64_t at = 0;
  while (at < size) {
    unsigned char head[16];
    if (size - at < 8 || !in.seekg(static_cast<std::streamoff>(at)) || !in.read(reinterpret_cast<char*>(head), 8)) return false;
    std::uint64_t length = std::uint64_t{head[0]} << 24 | std::uint64_t{head[1]} << 16 | std::uint64_t{head[2]} << 8 | head[3];
    std::uint64_t header = 8;
    if (length == 1) {
      if (size - at < 16 || !in.read(reinterpret_cast<char*>(head + 8), 8)) return false;
      length = 0;
      for (int i = 8; i < 16; ++i) length = length << 8 | head[i];
      header = 16;
    } else if (length == 0) {
      length = size - at;  // the last box runs to the file's end
    }
    // A box's type is four printable characters.
    for (int i = 4; i < 8; ++i) {
      if (head[i] < 0x20 || head[i] > 0x7e) return false;
    }
    if (length < header || length > size - at) return false;
    at += length;
  }
  return size > 0;
}

// The end of the file's last sound packet, in seconds: what the sound read to its end holds,
// never what its header declares.
std::optional<double> soundReadToItsEnd(AVFormatContext* format, int stream) {
  AVPacket* packet = av_packet_alloc();
  if (!packet) return std::nullopt;
  const AVRational timeBase = format->streams[stream]->time_base;
  std::int64_t end = 0;
  int read = 0;
  while ((read = av_read_frame(format, packet)) >= 0) {
    if (packet->stream_index == stream) {
      const std::int64_t start = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
      if (start != AV_NOPTS_VALUE) end = std::max(end, start + std::max<std::int64_t>(packet->duration, 0));
    }
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  if (read != AVERROR_EOF) return std::nullopt;
  return static_cast<double>(end) * av_q2d(timeBase);
}

}  // namespace

std::optional<std::int64_t> playableRecordingSeconds(const std::filesystem::path& file) {
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  const AVInputFormat* mpeg4 = av_find_input_format("mp4");
  if (!mpeg4 || !boxesFillTheFile(file)) return std::nullopt;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVFormatContext* format = nullptr;
  const int opened = avformat_open_input(&format, file.c_str(), mpeg4, &options);
  av_dict_free(&options);
  if (opened != 0) return std::nullopt;
  std::optional<std::int64_t> seconds;
  if (avformat_find_stream_info(format, nullptr) >= 0) {
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const auto heard = stream >= 0 ? soundReadToItsEnd(format, stream) : std::nullopt;
    if (heard) seconds = std::clamp<std::int64_t>(std::llround(*heard), 0, 24 * 60 * 60);
  }
  avformat_close_input(&format);
  return seconds;
}

}  // namespace study_server
