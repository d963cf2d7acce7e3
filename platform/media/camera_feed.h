#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/graphics/cg_image.h"
#include "platform/graphics/image_orientation.h"

namespace platform {

// What the cameras see. Either the photographs of a folder, one per shot in name order and
// round again, or a generated frame (a sharp pattern of colour bars and squares). Each photo
// is a JPEG that carries the chosen EXIF orientation, as a phone held upright records
// "right". As a phone's sensor does, every shot carries noise of its own, too faint to see:
// two shots of one scene are two photographs, whose pixels and bytes differ, never one taken
// twice. The same photograph again comes from the photo library. The program starts on the
// folder named by VELM_CAMERA_FOLDER when set.
class CameraFeed {
 public:
  static CameraFeed& shared();

  void useFolder(const std::filesystem::path& folder);
  void useGeneratedFrame(std::size_t width = 1280, std::size_t height = 720);
  void setOrientation(UIImageOrientation orientation);
  UIImageOrientation orientation() const;
  // A scripted capture that yields no file data.
  void setDeliversData(bool delivers);
  // The JPEG quality of the photos.
  void setCompressionQuality(double quality);

  // The next photo; none when captures are scripted to fail or the folder holds no picture.
  std::optional<Data> nextPhoto();
  // The picture a live preview shows now, stored upright; none when there is nothing to show.
  std::shared_ptr<const CGImage> currentFrame();
  // How many photos were taken.
  int photoCount() const;

  // The generated frame, upright, the way the program starts without a folder.
  void reset();

 private:
  CameraFeed();
  std::shared_ptr<const CGImage> frameAt(std::size_t index);

  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> files_;
  std::size_t generatedWidth_ = 1280;
  std::size_t generatedHeight_ = 720;
  std::shared_ptr<const CGImage> generated_;
  UIImageOrientation orientation_ = UIImageOrientation::right;
  bool deliversData_ = true;
  double quality_ = 0.9;
  std::size_t next_ = 0;
  int taken_ = 0;
  // Seeded anew by every run, as no two runs of a camera see alike either.
  std::mt19937_64 sensorNoise_;
};

// The JPEG and PNG pictures of a folder, in name order; none for a missing folder.
std::vector<std::filesystem::path> picturesInFolder(const std::filesystem::path& folder);

// The generated frame: vertical colour bars under a black and white checkerboard.
std::shared_ptr<const CGImage> generatedCameraFrame(std::size_t width, std::size_t height);

}  // namespace platform
