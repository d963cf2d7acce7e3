/*
 * Supplies camera pictures from a list of image files or, when that list is empty, from a drawn
 * test frame. Both nextPhoto and currentFrame get their picture from frameAt; nextPhoto then adds
 * fresh noise, applies the orientation and encodes a JPEG. One mutex guards all the settings and
 * counters, and it is not recursive, so a method that holds it must not call another that takes
 * it.
 */
#include "platform/media/camera_feed.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/log.h"
#include "platform/graphics/image.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

bool isPicture(const fs::path& file) {
  std::string extension = file.extension().string();
  // std::tolower needs a value in the unsigned char range, hence the parameter type.
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

// `frame` as one shot of the sensor records it: each colour of each pixel off by up to two
// levels, drawn from `noise`. Too faint for a check of sharpness or light to tell, yet enough
// that the shot's JPEG, and what the app encodes from it again, is no other shot's.
std::shared_ptr<const CGImage> withSensorNoise(const CGImage& frame, std::mt19937_64& noise) {
  Data rgba = frame.data();
  for (std::size_t y = 0; y < frame.height(); ++y) {
    std::uint8_t* pixel = rgba.data() + y * frame.bytesPerRow();
    for (std::size_t x = 0; x < frame.width(); ++x, pixel += 4) {
      // One 64-bit draw serves all three colours, shifted by 8 bits after each; the pixel's fourth
      // byte is left alone.
      std::uint64_t draw = noise();
      for (int colour = 0; colour < 3; ++colour, draw >>= 8) {
        // The offset runs from -2 to 2, so a level of 254 may become 256, which the clamp brings
        // back to 255.
        const int level = pixel[colour] + static_cast<int>(draw % 5) - 2;
        pixel[colour] = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
      }
    }
  }
  return CGImage::create(frame.width(), frame.height(), std::move(rgba), frame.bytesPerRow());
}

}  // namespace

std::vector<fs::path> picturesInFolder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // Given an error code, the iterator treats a folder it can't open as an empty range instead of
  // throwing.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) && isPicture(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::shared_ptr<const CGImage> generatedCameraFrame(std::size_t width, std::size_t height) {
  constexpr std::array<std::array<std::uint8_t, 3>, 6> bars{{
      {200, 60, 60}, {220, 180, 60}, {70, 170, 80}, {60, 160, 200}, {70, 80, 190}, {180, 90, 170}}};
  // A width of 1280 gives squares of 53 pixels; widths under 192 get the minimum of 8.
  const std::size_t square = std::max<std::size_t>(8, width / 24);
  Data rgba(width * height * 4);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      std::uint8_t* pixel = rgba.data() + (y * width + x) * 4;
      if (y < height / 3) {
        const std::uint8_t level = ((x / square + y / square) % 2 == 0) ? 235 : 25;
        pixel[0] = pixel[1] = pixel[2] = level;
      } else {
        // At width 1280, x = 640 gives 640 * 6 / 1280 = 3, the fourth bar.
        const auto& bar = bars[std::min(bars.size() - 1, x * bars.size() / width)];
        std::copy(bar.begin(), bar.end(), pixel);
      }
      pixel[3] = 255;
    }
  }
  return CGImage::create(width, height, std::move(rgba), width * 4);
}

CameraFeed& CameraFeed::shared() {
  static CameraFeed feed;
  return feed;
}

CameraFeed::CameraFeed() : sensorNoise_(std::random_device()()) {
  reset();
  // Comes after reset, which would clear the folder's files again. An empty variable counts as
  // unset.
  if (const char* folder = std::getenv("VELM_CAMERA_FOLDER"); folder && *folder) useFolder(folder);
}

void CameraFeed::useFolder(const fs::path& folder) {
  // The folder is read before the lock is taken, so other callers don't wait for the disk.
  auto files = picturesInFolder(folder);
  if (files.empty()) Log::warning("CameraFeed: no JPEG or PNG picture in " + folder.string());
  std::lock_guard lock(mutex_);
  files_ = std::move(files);
  next_ = 0;
}

void CameraFeed::useGeneratedFrame(std::size_t width, std::size_t height) {
  std::lock_guard lock(mutex_);
  files_.clear();
  generatedWidth_ = width;
  generatedHeight_ = height;
  // Dropping the cached frame makes frameAt draw one of the new size.
  generated_.reset();
}

void CameraFeed::setOrientation(UIImageOrientation orientation) {
  std::lock_guard lock(mutex_);
  orientation_ = orientation;
}

UIImageOrientation CameraFeed::orientation() const {
  std::lock_guard lock(mutex_);
  return orientation_;
}

void CameraFeed::setDeliversData(bool delivers) {
  std::lock_guard lock(mutex_);
  deliversData_ = delivers;
}

void CameraFeed::setCompressionQuality(double quality) {
  std::lock_guard lock(mutex_);
  quality_ = quality;
}

// Caller holds the lock.
std::shared_ptr<const CGImage> CameraFeed::frameAt(std::size_t index) {
  if (files_.empty()) {
    if (!generated_) generated_ = generatedCameraFrame(generatedWidth_, generatedHeight_);
    return generated_;
  }
  // The index wraps: with 3 files, index 4 gives the second. The file is loaded again at each
  // call, and nullptr stands for one that gives no picture.
  auto picture = UIImage::fromFile(files_[index % files_.size()]);
  if (!picture) Log::warning("CameraFeed: " + files_[index % files_.size()].filename().string() + " is not a picture");
  return picture ? picture->cgImage() : nullptr;
}

std::optional<Data> CameraFeed::nextPhoto() {
  std::lock_guard lock(mutex_);
  if (!deliversData_) return std::nullopt;
  // next_ moves on even when the picture can't be read, so the following shot tries another file;
  // taken_ counts only shots that got a frame.
  auto frame = frameAt(next_++);
  if (!frame) return std::nullopt;
  ++taken_;
  return UIImage::withCGImage(withSensorNoise(*frame, sensorNoise_), 1, orientation_)->jpegData(quality_);
}

std::shared_ptr<const CGImage> CameraFeed::currentFrame() {
  std::lock_guard lock(mutex_);
  // next_ stays put, so the preview shows the picture the next shot will use, without the noise.
  return frameAt(next_);
}

int CameraFeed::photoCount() const {
  std::lock_guard lock(mutex_);
  return taken_;
}

// sensorNoise_ is left running, so shots after a reset don't start its sequence over.
void CameraFeed::reset() {
  std::lock_guard lock(mutex_);
  files_.clear();
  generatedWidth_ = 1280;
  generatedHeight_ = 720;
  generated_.reset();
  orientation_ = UIImageOrientation::right;
  deliversData_ = true;
  quality_ = 0.9;
  next_ = 0;
  taken_ = 0;
}

}  // namespace platform
