/*
 * Keeps a recency list that owns the images and a map from key to list node. The list, the map and
 * the byte count change together.
 */
#include "platform/graphics/image_cache.h"

namespace platform {

std::size_t ImageCache::cost(const UIImage& image) {
  std::size_t bytes = image.cgImage() ? image.cgImage()->data().size() : 0;
  for (const auto& frame : image.images()) {
    if (frame && frame.get() != &image) bytes += cost(*frame);
  }
  return bytes;
}

std::shared_ptr<UIImage> ImageCache::image(const std::string& key) {
  const auto found = byKey_.find(key);
  if (found == byKey_.end()) return nullptr;
  // Splicing moves the node without invalidating its iterator, so the map needs no update.
  order_.splice(order_.begin(), order_, found->second);
  return found->second->second;
}

void ImageCache::insert(const std::string& key, std::shared_ptr<UIImage> image) {
  // The old entry goes even if the new image is then not kept.
  if (const auto found = byKey_.find(key); found != byKey_.end()) remove(found->second);
  if (image == nullptr) return;
  const std::size_t bytes = cost(*image);
  // This check also ensures the eviction loop ends before the list runs empty.
  if (bytes > byteLimit_) return;
  while (byteCount_ + bytes > byteLimit_) remove(std::prev(order_.end()));
  order_.emplace_front(key, std::move(image));
  byKey_.emplace(key, order_.begin());
  byteCount_ += bytes;
}

void ImageCache::remove(std::list<Entry>::iterator entry) {
  byteCount_ -= cost(*entry->second);
  // The key lives in the list node, so the map entry goes first.
  byKey_.erase(entry->first);
  order_.erase(entry);
}

void ImageCache::removeAll() {
  order_.clear();
  byKey_.clear();
  byteCount_ = 0;
}

}  // namespace platform
