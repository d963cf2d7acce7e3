#include "platform/graphics/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/graphics/image_limits.h"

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

// Keeps the first graphics control block of an extension; skips the others' data.
// `control` is null until a block has been kept.
bool readExtension(GifFileType& gif, GraphicsControlBlock& kept, const GraphicsControlBlock*& control) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(&gif, &code, &block) != GIF_OK) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && !control) {
    if (DGifExtensionToGCB(block[0], block + 1, &kept) == GIF_OK) control = &kept;
  }
  while (block != nullptr) {
    if (DGifGetExtensionNext(&gif, &block) != GIF_OK) return false;
  }
  return true;
}

// The frame's colour indices row by row; interlaced rows arrive in four passes.
bool readRaster(GifFileType& gif, std::vector<GifPixelType>& raster) {
  const int width = gif.Image.Width, height = gif.Image.Height;
  if (!gif.Image.Interlace) return DGifGetLine(&gif, raster.data(), static_cast<int>(raster.size())) == GIF_OK;
  static constexpr int offsets[] = {0, 4, 2, 1};
  static constexpr int jumps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int row = offsets[pass]; row < height; row += jumps[pass]) {
      if (DGifGetLine(&gif, raster.data() + std::size_t(row) * width, width) != GIF_OK) return false;
    }
  }
  return true;
}

// Draws the frame on the canvas, answers the canvas as it then shows, and applies the frame's
// disposal. Only the frame's rectangle is kept aside for a "previous" disposal, never the
// whole canvas.
GifFrame composeFrame(Data& canvas, std::size_t width, std::size_t height, const GifImageDesc& desc,
                      const std::vector<GifPixelType>& raster, const ColorMapObject* colours,
                      const GraphicsControlBlock* control) {
  const std::size_t stride = width * 4;
  const int disposal = control ? control->DisposalMode : DISPOSAL_UNSPECIFIED;
  const int transparent = control ? control->TransparentColor : NO_TRANSPARENT_COLOR;
  // The frame's rectangle, cut to the canvas.
  const std::size_t left = std::min<std::size_t>(desc.Left, width);
  const std::size_t top = std::min<std::size_t>(desc.Top, height);
  const std::size_t right = std::min<std::size_t>(std::size_t(desc.Left) + desc.Width, width);
  const std::size_t bottom = std::min<std::size_t>(std::size_t(desc.Top) + desc.Height, height);
  const std::size_t rowBytes = (right - left) * 4;

  Data before;
  if (disposal == DISPOSE_PREVIOUS) {
    before.reserve(rowBytes * (bottom - top));
    for (std::size_t y = top; y < bottom; ++y) {
      const auto* row = canvas.data() + y * stride + left * 4;
      before.insert(before.end(), row, row + rowBytes);
    }
  }
  if (colours != nullptr) {
    for (std::size_t y = top; y < bottom; ++y) {
      for (std::size_t x = left; x < right; ++x) {
        const int index = raster[(y - desc.Top) * desc.Width + (x - desc.Left)];
        if (index == transparent || index >= colours->ColorCount) continue;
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
  if (control) frame.delay = control->DelayTime / 100.0;

  for (std::size_t y = top; y < bottom; ++y) {
    std::uint8_t* row = canvas.data() + y * stride + left * 4;
    if (disposal == DISPOSE_BACKGROUND) {
      std::fill_n(row, rowBytes, 0);
    } else if (disposal == DISPOSE_PREVIOUS) {
      std::copy_n(before.data() + (y - top) * rowBytes, rowBytes, row);
    }
  }
  return frame;
}

}  // namespace

bool looksLikeGif(const Data& bytes) {
  return bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0;
}

std::optional<std::vector<GifFrame>> decodeGif(const Data& bytes) {
  if (!looksLikeGif(bytes)) return std::nullopt;
  Reader reader{&bytes};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readBytes, &error));
  if (gif == nullptr) return std::nullopt;

  const ImageLimits limits = ImageLimits::current();
  const std::size_t width = gif->SWidth, height = gif->SHeight;
  if (width == 0 || height == 0 || width * height > limits.maximumPixels) return std::nullopt;
  const std::size_t stride = width * 4;
  Data canvas(stride * height, 0);
  std::vector<GifFrame> frames;
  // The control block read since the last frame applies to the next one. Held by pointer, not in
  // an optional: GCC 12 at -O3 takes an optional's payload for uninitialised.
  GraphicsControlBlock kept{};
  const GraphicsControlBlock* control = nullptr;
  // Read record by record rather than whole, so that every size is checked before its pixels
  // are allocated.
  for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != TERMINATE_RECORD_TYPE;) {
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return std::nullopt;
    if (record == EXTENSION_RECORD_TYPE) {
      if (!readExtension(*gif, kept, control)) return std::nullopt;
    } else if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) != GIF_OK) return std::nullopt;
      const GifImageDesc& desc = gif->Image;
      const std::size_t area = std::size_t(desc.Width) * std::size_t(desc.Height);
      if (area == 0 || area > limits.maximumPixels || frames.size() + 1 > limits.maximumFrames ||
          (frames.size() + 1) * stride * height > limits.maximumAnimationBytes) {
        return std::nullopt;
      }
      std::vector<GifPixelType> raster(area);
      if (!readRaster(*gif, raster)) return std::nullopt;
      const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
      frames.push_back(composeFrame(canvas, width, height, desc, raster, colours, control));
      control = nullptr;
    }
  }
  if (frames.empty()) return std::nullopt;
  return frames;
}

}  // namespace platform
