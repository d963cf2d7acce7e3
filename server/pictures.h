#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace study_server {

// The largest picture the server decodes, as the app: larger counts as no picture.
inline constexpr std::uint64_t maximumPicturePixels = 50'000'000;

// Why a JPEG was not decoded.
enum class JpegRefusal { notAJpeg, tooManyPixels, tooLargeToDecode };

// What a decoding came to: a refusal, or the decoder's warnings (a picture cut short, corrupt
// data) while it read every row.
struct JpegReading {
  std::optional<JpegRefusal> refusal;
  int warnings = 0;
};

// Decodes a JPEG to grey rows at 1/`scaleDenominator` of its size (1, 2, 4 or 8), handing each
// row to `row`: within `maximumPicturePixels`, and within `memoryBudget` for what the decoder
// keeps. A progressive picture keeps every coefficient of the whole picture at any scale, so
// one whose coefficients alone pass the budget is refused before it is decoded.
JpegReading readGreyJpeg(const std::string& bytes, unsigned scaleDenominator, std::size_t memoryBudget,
                         const std::function<void(const unsigned char* pixels, std::size_t width)>& row);

// Whether the bytes are a JPEG picture that decodes whole, without a fault, within
// `maximumPicturePixels` and a bound on the decoder's memory.
bool isWholeJpegPicture(const std::string& bytes);

}  // namespace study_server
