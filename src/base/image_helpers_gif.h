#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_source.h"

namespace app {

// Animated GIFs as one animated image whose frames keep their own display times: each frame is
// repeated so that, at the rate of the greatest common divisor of the delays, it stays on screen
// for its delay.

// The bundle's "<name>.gif".
std::shared_ptr<platform::UIImage> animatedGIFNamed(const std::string& name);
std::shared_ptr<platform::UIImage> animatedGIFFromData(const platform::Data& data);
// Reads the whole http(s) resource before returning.
std::shared_ptr<platform::UIImage> animatedGIFFromURL(const std::string& address);
std::shared_ptr<platform::UIImage> animatedImageFromSource(const platform::CGImageSource& source);

// The frame's display time in seconds, at least 0.1.
platform::TimeInterval frameDelay(std::size_t index, const platform::CGImageSource& source);
// 1 for an empty list.
int greatestCommonDivisor(const std::vector<int>& values);

}  // namespace app
