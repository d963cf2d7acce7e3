#pragma once

#include <filesystem>
#include <memory>

namespace platform {

class UIImage;
class UIView;

// The view and everything in it, laid out first, as an opaque image of its bounds at the
// screen's scale. None for a view with an empty size.
std::shared_ptr<UIImage> snapshotImage(UIView& view);
// Writes that image as a PNG file; answers whether it was written.
bool renderSnapshot(UIView& view, const std::filesystem::path& file);

}  // namespace platform
