#include "platform/graphics/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

struct Reader {
  const Data* bytes;
  std::size_t at = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int wanted) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  const std::size_t count = std::min<std::size_t>(wanted, reader->bytes->size() - reader->at);
  std::memcpy(out, reader->bytes->data() + reader->at, count);
  reader->at += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

}  // namespace

bool looksLikeGif(const Data& bytes) {
  return bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0;
}

std::optional<std::vector<GifFrame>> decodeGif(const Data& bytes) {
  if (!looksLikeGif(bytes)) return std::nullopt;
  Reader reader{&bytes};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readBytes, &error));
  if (gif == nullptr || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount == 0) return std::nullopt;

  const std::size_t width = gif->SWidth, height = gif->SHeight;
  if (width == 0 || height == 0) return std::nullopt;
  const std::size_t stride = width * 4;
  Data canvas(stride * height, 0);
  std::vector<GifFrame> frames;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& saved = gif->SavedImages[i];
    const GifImageDesc& desc = saved.ImageDesc;
    const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    const bool hasControl = DGifSavedExtensionToGCB(gif.get(), i, &control) == GIF_OK;
    const Data before = control.DisposalMode == DISPOSE_PREVIOUS ? canvas : Data{};

    // The frame's rectangle, cut to the canvas.
    const std::size_t left = std::min<std::size_t>(desc.Left, width);
    const std::size_t top = std::min<std::size_t>(desc.Top, height);
    const std::size_t right = std::min<std::size_t>(desc.Left + desc.Width, width);
    const std::size_t bottom = std::min<std::size_t>(desc.Top + desc.Height, height);
    if (colours != nullptr) {
      for (std::size_t y = top; y < bottom; ++y) {
        for (std::size_t x = left; x < right; ++x) {
          const int index = saved.RasterBits[(y - desc.Top) * desc.Width + (x - desc.Left)];
          if (index == control.TransparentColor || index >= colours->ColorCount) continue;
          const GifColorType& c = colours->Colors[index];
          std::uint8_t* out = canvas.data() + y * stride + x * 4;
          out[0] = c.Red;
          out[1] = c.Green;
          out[2] = c.Blue;
          out[3] = 255;
        }
      }
    }
    GifFrame frame;
    frame.image = CGImage::create(width, height, canvas, stride);
    if (hasControl) frame.delay = control.DelayTime / 100.0;
    frames.push_back(std::move(frame));

    if (control.DisposalMode == DISPOSE_BACKGROUND) {
      for (std::size_t y = top; y < bottom; ++y) {
        std::fill_n(canvas.data() + y * stride + left * 4, (right - left) * 4, 0);
      }
    } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = before;
    }
  }
  return frames;
}

}  // namespace platform
