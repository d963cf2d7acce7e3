#include "platform/ui/signature_view.h"

#include "platform/graphics/bezier_path.h"
#include "platform/graphics/image_context.h"

namespace platform {

void SignatureView::drawStroke(const std::vector<CGPoint>& path) {
  if (path.empty()) return;
  if (auto observer = delegate.lock()) observer->didStartDrawing(*this);
  strokes_.push_back(path);
  setNeedsDisplay();
  if (auto observer = delegate.lock()) observer->didFinishDrawing(*this);
}

void SignatureView::clear() {
  strokes_.clear();
  setNeedsDisplay();
}

void SignatureView::undoLastStroke() {
  if (strokes_.empty()) return;
  strokes_.pop_back();
  setNeedsDisplay();
}

std::shared_ptr<UIImage> SignatureView::signatureImage() const {
  const CGSize size = bounds().size;
  if (strokes_.empty() || size.width <= 0 || size.height <= 0) return nullptr;
  UIGraphicsBeginImageContextWithOptions(size, true, 1);
  setFill(UIColor::white());
  UIBezierPath::rect(CGRect{{0, 0}, size}).fill();
  strokeAll();
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image;
}

void SignatureView::draw(CGRect /*rect*/) { strokeAll(); }

void SignatureView::strokeAll() const {
  setStroke(strokeColor);
  for (const auto& stroke : strokes_) {
    UIBezierPath path;
    path.lineWidth = strokeWidth;
    path.lineCapStyle = CGLineCap::round;
    path.lineJoinStyle = CGLineJoin::round;
    path.move(stroke.front());
    // A lone point still leaves a dot under the round cap.
    if (stroke.size() == 1) path.addLine(stroke.front());
    for (std::size_t i = 1; i < stroke.size(); ++i) path.addLine(stroke[i]);
    path.stroke();
  }
}

}  // namespace platform
