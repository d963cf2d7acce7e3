#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"
#include "platform/ui/view.h"

namespace platform {

class SignatureView;

class SignatureViewDelegate {
 public:
  virtual ~SignatureViewDelegate() = default;
  // A finger has touched the pad and begins a stroke.
  virtual void didStartDrawing(SignatureView& view) = 0;
  // The finger has left the pad; the stroke is part of the drawing.
  virtual void didFinishDrawing(SignatureView& view) = 0;
};

// A pad on which a signature is drawn with a finger, stroke by stroke. Headless, a stroke comes
// from `drawStroke`, which tests and the hosts call as the finger would.
class SignatureView : public UIView {
 public:
  using UIView::UIView;

  // `path` is in the view's bounds; a path of one point is a dot, an empty one does nothing.
  void drawStroke(const std::vector<CGPoint>& path);
  void clear();
  // Removes the most recent stroke; nothing when there is none.
  void undoLastStroke();
  bool hasSignature() const { return !strokes_.empty(); }
  // The drawing on white at the pad's size; null when nothing is drawn.
  std::shared_ptr<UIImage> signatureImage() const;

  void draw(CGRect rect) override;

  std::weak_ptr<SignatureViewDelegate> delegate;
  UIColor strokeColor = UIColor::black();
  CGFloat strokeWidth = 2;

 private:
  void strokeAll() const;

  std::vector<std::vector<CGPoint>> strokes_;
};

}  // namespace platform
