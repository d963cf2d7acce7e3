#include "src/base/image_helpers_gif.h"

#include <fstream>
#include <iterator>
#include <numeric>
#include <utility>

#include "platform/foundation/bundle.h"
#include "platform/net/url_contents.h"

namespace app {

namespace {

constexpr platform::TimeInterval shortestDelay = 0.1;

// Euclid's remainder method on the larger and the smaller; a zero yields the other value.
int greatestCommonDivisor(int a, int b) {
  if (a < b) std::swap(a, b);
  while (b != 0) {
    const int rest = a % b;
    a = b;
    b = rest;
  }
  return a;
}

}  // namespace

std::shared_ptr<platform::UIImage> animatedGIFNamed(const std::string& name) {
  const auto path = platform::Bundle::main().path(name, "gif");
  if (!path) return nullptr;
  std::ifstream file(*path, std::ios::binary);
  if (!file) return nullptr;
  const platform::Data data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return animatedGIFFromData(data);
}

std::shared_ptr<platform::UIImage> animatedGIFFromData(const platform::Data& data) {
  const auto source = platform::CGImageSource::create(data);
  if (source == nullptr) return nullptr;
  return animatedImageFromSource(*source);
}

std::shared_ptr<platform::UIImage> animatedGIFFromURL(const std::string& address) {
  const auto data = platform::contentsOfURL(address);
  if (!data) return nullptr;
  return animatedGIFFromData(*data);
}

platform::TimeInterval frameDelay(std::size_t index, const platform::CGImageSource& source) {
  double delay = 0;
  if (const auto properties = source.gifProperties(index)) {
    delay = properties->unclampedDelayTime.value_or(0);
    if (delay == 0) delay = properties->delayTime.value_or(0);
  }
  return delay < shortestDelay ? shortestDelay : delay;
}

int greatestCommonDivisor(const std::vector<int>& values) {
  if (values.empty()) return 1;
  int result = values.front();
  for (int value : values) result = greatestCommonDivisor(value, result);
  return result;
}

std::shared_ptr<platform::UIImage> animatedImageFromSource(const platform::CGImageSource& source) {
  const std::size_t count = source.count();
  std::vector<std::shared_ptr<platform::UIImage>> frames(count);
  std::vector<int> delays;
  for (std::size_t index = 0; index < count; ++index) {
    if (auto image = source.image(index)) frames[index] = platform::UIImage::withCGImage(image);
    // Whole milliseconds, truncated.
    delays.push_back(static_cast<int>(frameDelay(index, source) * 1000));
  }
  const int duration = std::accumulate(delays.begin(), delays.end(), 0);
  const int unit = greatestCommonDivisor(delays);
  std::vector<std::shared_ptr<platform::UIImage>> animation;
  for (std::size_t index = 0; index < count; ++index) {
    if (frames[index] == nullptr) continue;
    animation.insert(animation.end(), static_cast<std::size_t>(delays[index] / unit), frames[index]);
  }
  return platform::UIImage::animatedImage(std::move(animation), duration / 1000.0);
}

}  // namespace app
