/*
 * Keeps the layer tree and each layer's animations by key. Parents hold sublayers strongly and
 * sublayers point back weakly, so the two do not keep each other alive. Changes to the tree or the
 * animations belong to the main thread. Delegate calls are posted to the main loop, so a delegate
 * does not run in the middle of the change that caused it.
 */
#include "platform/graphics/layer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/animation.h"
#include "platform/graphics/layer_renderer.h"
#include "platform/graphics/transaction.h"

namespace platform {

namespace {

TimeInterval activeTime(const CAAnimation& animation) {
  // A part repeat counts as a whole one. Beginning at 1 s, 0.5 s long, repeated 2.5 times with
  // autoreverse gives 1 + 0.5 * 3 * 2 = 4 s.
  const double repeats = animation.repeatCount > 0 ? std::ceil(animation.repeatCount) : 1;
  return animation.beginTime + animation.duration * repeats * (animation.autoreverses ? 2 : 1);
}

void reportStop(const std::shared_ptr<CAAnimation>& animation, bool finished) {
  if (animation->delegate == nullptr) return;
  // The closure holds the animation, which may already have left its layer when the call runs.
  RunLoop::main().post([animation, finished] {
    animation->delegate->animationDidStop(*animation, finished);
  });
}

}  // namespace

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) {
  VELM_ASSERT_MAIN_THREAD();
  insertSublayer(layer, sublayers_.size());
}

void CALayer::insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index) {
  VELM_ASSERT_MAIN_THREAD();
  if (layer == nullptr || layer.get() == this) return;
  // Detaching first keeps a layer from being listed twice and may shorten this very list, so the
  // index is clamped afterwards. Moving A in [A, B, C] to index 3 leaves [B, C], clamps to 2 and
  // gives [B, C, A].
  layer->removeFromSuperlayer();
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
  // This layer must be owned by a shared_ptr, otherwise the back link stays empty.
  layer->superlayer_ = weak_from_this();
}

void CALayer::removeFromSuperlayer() {
  VELM_ASSERT_MAIN_THREAD();
  auto parent = superlayer_.lock();
  if (parent == nullptr) return;
  std::erase_if(parent->sublayers_, [this](const auto& layer) { return layer.get() == this; });
  superlayer_.reset();
}

void CALayer::layoutIfNeeded() {
  VELM_ASSERT_MAIN_THREAD();
  // A change of size lays the sublayers out again, as it does on the phone.
  if (!needsLayout_ && frame.size == laidOutSize_) return;
  // Cleared before the call, so a layout requested from within `layoutSublayers` stays pending for
  // the next pass.
  needsLayout_ = false;
  laidOutSize_ = frame.size;
  layoutSublayers();
}

void CALayer::displayIfNeeded() {
  VELM_ASSERT_MAIN_THREAD();
  if (!needsDisplay_) return;
  needsDisplay_ = false;
  display();
}

void CALayer::render(CGContext& context) {
  VELM_ASSERT_MAIN_THREAD();
  LayerRenderer().render(*this, context);
}

void CALayer::add(const std::shared_ptr<CAAnimation>& animation, const std::string& key) {
  VELM_ASSERT_MAIN_THREAD();
  if (animation == nullptr) return;
  // A replaced animation has its stop posted, as unfinished, before the start of the new one.
  removeAnimation(key);
  animations_.emplace_back(key, animation);
  if (animation->delegate != nullptr) {
    RunLoop::main().post([animation] { animation->delegate->animationDidStart(*animation); });
  }
  const TimeInterval time = activeTime(*animation);
  CATransaction::noteAnimation(time);
  AnimationsUnderWay::note(time, shared_from_this());
  std::weak_ptr<CALayer> weak = weak_from_this();
  // The timer holds the layer weakly, so it does not prolong the layer's life. It carries the
  // animation as well as the key, so that after a replacement the old timer cannot finish the new
  // animation.
  RunLoop::main().postAfter(time, [weak, key, animation] {
    if (auto layer = weak.lock()) layer->finishAnimation(key, animation);
  });
}

void CALayer::finishAnimation(const std::string& key, const std::shared_ptr<CAAnimation>& animation) {
  auto found = std::find_if(animations_.begin(), animations_.end(), [&](const auto& entry) {
    return entry.first == key && entry.second == animation;
  });
  // Removed or replaced earlier: its stop was reported then.
  if (found == animations_.end()) return;
  // One that stays on is still found under its key after it has finished.
  if (animation->isRemovedOnCompletion) animations_.erase(found);
  reportStop(animation, true);
}

std::shared_ptr<CAAnimation> CALayer::animation(const std::string& key) const {
  for (const auto& [name, animation] : animations_) {
    if (name == key) return animation;
  }
  return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& entry : animations_) keys.push_back(entry.first);
  return keys;
}

void CALayer::removeAnimation(const std::string& key) {
  VELM_ASSERT_MAIN_THREAD();
  auto found = std::find_if(animations_.begin(), animations_.end(),
                            [&](const auto& entry) { return entry.first == key; });
  if (found == animations_.end()) return;
  // Copied because erasing destroys the entry that `found` refers to.
  auto animation = found->second;
  animations_.erase(found);
  reportStop(animation, false);
}

void CALayer::removeAllAnimations() {
  VELM_ASSERT_MAIN_THREAD();
  auto removed = std::move(animations_);
  // A moved-from vector has no promised contents, so it is emptied explicitly.
  animations_.clear();
  for (auto& entry : removed) reportStop(entry.second, false);
}

}  // namespace platform
