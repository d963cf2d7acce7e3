#include "tests/support/gif_fixture.h"

#include <gif_lib.h>

#include <stdexcept>

namespace testing_support {

platform::Data makeGif(const std::vector<std::array<std::uint8_t, 3>>& colours,
                       const std::vector<int>& delays) {
  if (colours.size() > 4 || delays.size() != colours.size()) {
    throw std::invalid_argument("makeGif takes up to four colours, one delay each");
  }
  platform::Data out;
  auto writer = [](GifFileType* gif, const GifByteType* bytes, int length) {
    auto* sink = static_cast<platform::Data*>(gif->UserData);
    sink->insert(sink->end(), bytes, bytes + length);
    return length;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&out, writer, &error);
  GifColorType palette[4] = {};
  for (std::size_t i = 0; i < std::size(palette) && i < colours.size(); ++i) {
    palette[i] = GifColorType{colours[i][0], colours[i][1], colours[i][2]};
  }
  ColorMapObject* map = GifMakeMapObject(4, palette);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 4, 3, 2, 0, map);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, delays[i], NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
    EGifPutImageDesc(gif, 0, 0, 4, 3, false, nullptr);
    std::vector<GifPixelType> row(4, static_cast<GifPixelType>(i));
    for (int y = 0; y < 3; ++y) EGifPutLine(gif, row.data(), 4);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

}  // namespace testing_support
