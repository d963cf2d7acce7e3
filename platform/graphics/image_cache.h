#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/graphics/image.h"

namespace platform {

// Decoded images by key, held up to a number of bytes of bitmap: past it, the least recently used
// go first. One a screen keeps showing stays alive through the screen; the cache only lets go.
// Main thread only.
class ImageCache {
 public:
  explicit ImageCache(std::size_t byteLimit) : byteLimit_(byteLimit) {}

  // The image, now the most recently used; none when it is not kept.
  std::shared_ptr<UIImage> image(const std::string& key);
  // Keeps the image, letting older ones go to stay within the limit; one larger than the whole
  // limit is not kept.
  void insert(const std::string& key, std::shared_ptr<UIImage> image);
  void removeAll();

  std::size_t byteCount() const { return byteCount_; }
  std::size_t byteLimit() const { return byteLimit_; }
  // The bitmap bytes an image holds, frames of an animation included.
  static std::size_t cost(const UIImage& image);

 private:
  using Entry = std::pair<std::string, std::shared_ptr<UIImage>>;
  void remove(std::list<Entry>::iterator entry);

  std::size_t byteLimit_;
  std::size_t byteCount_ = 0;
  // Most recently used first.
  std::list<Entry> order_;
  std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
};

}  // namespace platform
