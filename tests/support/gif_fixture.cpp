/*
 * Builds GIFs in memory with giflib. Both functions write the version, the screen and its colour
 * map, then for each frame a control extension, a descriptor and the rows. A callback appends
 * giflib's output to the data they return.
 */
#include "tests/support/gif_fixture.h"

#include <gif_lib.h>

#include <stdexcept>
#include <utility>

namespace testing_support {

platform::Data makeGif(const std::vector<std::array<std::uint8_t, 3>>& colours,
                       const std::vector<int>& delays) {
  // A frame's position is also its palette index, so four entries allow four frames.
  if (colours.size() > 4 || delays.size() != colours.size()) {
    throw std::invalid_argument("makeGif takes up to four colours, one delay each");
  }
  platform::Data out;
  // Giflib hands back `&out` as `UserData`; returning the full length reports that every byte was
  // written.
  auto writer = [](GifFileType* gif, const GifByteType* bytes, int length) {
    auto* sink = static_cast<platform::Data*>(gif->UserData);
    sink->insert(sink->end(), bytes, bytes + length);
    return length;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&out, writer, &error);
  GifColorType palette[4] = {};
  // Entries past the given colours stay black: two colours leave entries 2 and 3 at zero.
  for (std::size_t i = 0; i < std::size(palette) && i < colours.size(); ++i) {
    palette[i] = GifColorType{colours[i][0], colours[i][1], colours[i][2]};
  }
  ColorMapObject* map = GifMakeMapObject(4, palette);
  // Graphics control extensions belong to GIF89a, so the version is set before the header is
  // written.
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
  // Closing writes the trailer and frees `gif`, so `out` is complete only after this.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

platform::Data makeAnimatedGif(int width, int height, const std::vector<GifFrameSpec>& frames) {
  platform::Data out;
  auto writer = [](GifFileType* gif, const GifByteType* bytes, int length) {
    auto* sink = static_cast<platform::Data*>(gif->UserData);
    sink->insert(sink->end(), bytes, bytes + length);
    return length;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&out, writer, &error);
  GifColorType palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, palette);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 2, 0, map);
  for (const GifFrameSpec& frame : frames) {
    GraphicsControlBlock control{frame.disposal, false, 0, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
    EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, nullptr);
    std::vector<int> order;
    if (frame.interlaced) {
      // Giflib writes lines in the order given, so the four interlace passes are laid out here. A
      // height of 5 gives rows 0, 4, 2, 1, 3.
      for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}}) {
        for (int y = start; y < frame.height; y += step) order.push_back(y);
      }
    } else {
      for (int y = 0; y < frame.height; ++y) order.push_back(y);
    }
    for (const int y : order) {
      // `rowIndices` is indexed by the row's place in the picture, not its stored order. It needs
      // an entry for each row, as `at` throws when the list is shorter than the height.
      std::vector<GifPixelType> row(static_cast<std::size_t>(frame.width), frame.rowIndices.at(static_cast<std::size_t>(y)));
      EGifPutLine(gif, row.data(), frame.width);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

}  // namespace testing_support
