#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace study_server {

// The largest picture the server decodes, as the app: larger counts as no picture.
inline constexpr std::uint64_t maximumPicturePixels = 50'000'000;
// What one decoding may hold. A progressive JPEG keeps every coefficient of the whole picture,
// whatever the scale it is decoded at: two bytes a sample, so this takes a progressive
// photograph of 16 million pixels (4:2:0) and no larger. A baseline one of any size needs little.
inline constexpr std::size_t decodingBudget = 48 * 1024 * 1024;

// The turns to decode a picture, shared by every check that decodes one: at most `count` at
// once, so their memory is at most that many budgets; another waits up to `wait` for its turn.
class DecodingTurns {
 public:
  explicit DecodingTurns(int count = 4, std::chrono::seconds wait = std::chrono::seconds(10))
      : count_(count), wait_(wait) {}
  // Runs `decode` in a turn; false, without running it, when no turn came within the wait.
  bool inTurn(const std::function<void()>& decode);
  // The checks waiting for a turn now.
  int waiting();

 private:
  const int count_;
  const std::chrono::seconds wait_;
  std::mutex mutex_;
  std::condition_variable free_;
  int taken_ = 0;
  int waiting_ = 0;
};

// Why a JPEG was not decoded.
enum class JpegRefusal { notAJpeg, tooManyPixels, tooLargeToDecode };

// What a decoding came to: a refusal, or the decoder's warnings (a picture cut short, corrupt
// data) while it read every row.
struct JpegReading {
  std::optional<JpegRefusal> refusal;
  int warnings = 0;
  // What follows the picture's end marker.
  std::size_t trailingBytes = 0;
};

// Decodes a JPEG to grey rows at 1/`scaleDenominator` of its size (1, 2, 4 or 8), handing each
// row to `row`: within `maximumPicturePixels`, and within `memoryBudget` for what the decoder
// keeps. A progressive picture keeps every coefficient of the whole picture at any scale, so
// one whose coefficients alone pass the budget is refused before it is decoded.
JpegReading readGreyJpeg(const std::string& bytes, unsigned scaleDenominator, std::size_t memoryBudget,
                         const std::function<void(const unsigned char* pixels, std::size_t width)>& row);

// Whether the bytes are a JPEG picture that decodes whole, without a fault and with nothing after
// its end, within `maximumPicturePixels` and `decodingBudget`. Run it in a turn, outside the lock.
bool isWholeJpegPicture(const std::string& bytes);
// The same for a PNG picture: every row of every pass, every chunk's checksum, nothing after its
// last chunk.
bool isWholePngPicture(const std::string& bytes);

}  // namespace study_server
