#include "server/recordings.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <algorithm>

namespace study_server {

std::optional<std::int64_t> playableRecordingSeconds(const std::filesystem::path& file) {
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  const AVInputFormat* mpeg4 = av_find_input_format("mp4");
  if (!mpeg4) return std::nullopt;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVFormatContext* format = nullptr;
  const int opened = avformat_open_input(&format, file.c_str(), mpeg4, &options);
  av_dict_free(&options);
  if (opened != 0) return std::nullopt;
  std::optional<std::int64_t> seconds;
  if (avformat_find_stream_info(format, nullptr) >= 0 &&
      av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0) {
    AVPacket* packet = av_packet_alloc();
    int read = packet ? 0 : AVERROR(ENOMEM);
    while (read >= 0 && (read = av_read_frame(format, packet)) >= 0) av_packet_unref(packet);
    av_packet_free(&packet);
    if (read == AVERROR_EOF) {
      const std::int64_t duration = format->duration == AV_NOPTS_VALUE ? 0 : format->duration / AV_TIME_BASE;
      seconds = std::clamp<std::int64_t>(duration, 0, 24 * 60 * 60);
    }
  }
  avformat_close_input(&format);
  return seconds;
}

}  // namespace study_server
