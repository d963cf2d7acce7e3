#include "platform/graphics/layer.h"

#include <algorithm>

namespace platform {

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) {
  insertSublayer(layer, sublayers_.size());
}

void CALayer::insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index) {
  if (layer == nullptr || layer.get() == this) return;
  layer->removeFromSuperlayer();
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
  layer->superlayer_ = weak_from_this();
}

void CALayer::removeFromSuperlayer() {
  auto parent = superlayer_.lock();
  if (parent == nullptr) return;
  std::erase_if(parent->sublayers_, [this](const auto& layer) { return layer.get() == this; });
  superlayer_.reset();
}

}  // namespace platform
