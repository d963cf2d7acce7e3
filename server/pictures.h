#pragma once

#include <cstdint>
#include <string>

namespace study_server {

// The largest picture the server decodes, as the app: larger counts as no picture.
inline constexpr std::uint64_t maximumPicturePixels = 50'000'000;

// Whether the bytes are a JPEG picture that decodes whole, without a fault, within
// `maximumPicturePixels` and a bound on the decoder's memory.
bool isWholeJpegPicture(const std::string& bytes);

}  // namespace study_server
