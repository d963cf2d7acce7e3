#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/graphics/affine_transform.h"
#include "platform/graphics/cg_image.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image_orientation.h"
#include "platform/graphics/path.h"

typedef struct _cairo cairo_t;

namespace platform {

enum class CGLineCap { butt, round, square };
enum class CGLineJoin { miter, round, bevel };
enum class CGPathFillRule { winding, evenOdd };

// A drawing context in points, y running down as in a view, drawn by cairo. It keeps the
// platform's graphics state: colours, line style, dash, transform, clip, alpha and shadow, saved
// and restored together.
class CGContext {
 public:
  // Draws through `cairo`, whose user space is already in points; keeps its own reference.
  explicit CGContext(cairo_t* cairo);
  ~CGContext();
  CGContext(const CGContext&) = delete;
  CGContext& operator=(const CGContext&) = delete;

  void saveGState();
  void restoreGState();

  void translateBy(CGFloat x, CGFloat y);
  void scaleBy(CGFloat sx, CGFloat sy);
  void rotate(CGFloat radians);
  void concatenate(const CGAffineTransform& transform);
  // Points to device pixels.
  CGAffineTransform ctm() const;

  void setFillColor(const UIColor& color);
  void setStrokeColor(const UIColor& color);
  void setLineWidth(CGFloat width);
  void setLineCap(CGLineCap cap);
  void setLineJoin(CGLineJoin join);
  void setMiterLimit(CGFloat limit);
  // Empty lengths draw solid lines.
  void setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths);
  void setAlpha(CGFloat alpha);
  // What is drawn next casts a shadow; the offset is in points, `blur` the shadow radius. None
  // switches shadows off.
  void setShadow(CGSize offset, CGFloat blur, std::optional<UIColor> color);

  void beginPath();
  void addPath(const CGPath& path);
  void addRect(const CGRect& rect);
  // These use up the current path, as the platform's do.
  void fillPath(CGPathFillRule rule = CGPathFillRule::winding);
  void strokePath();
  void clip(CGPathFillRule rule = CGPathFillRule::winding);
  void fill(const CGRect& rect);
  void stroke(const CGRect& rect);
  void clip(const CGRect& rect);
  // Makes the rectangle transparent.
  void clear(const CGRect& rect);

  // Colours at `locations` (0...1, spread evenly when empty) along the line from start to end,
  // extended beyond both ends; fills the clip.
  void drawLinearGradient(const std::vector<UIColor>& colors, const std::vector<CGFloat>& locations,
                          CGPoint start, CGPoint end);
  // The bitmap scaled into `rect`, turned upright by `orientation`.
  void draw(const CGImage& image, const CGRect& rect,
            UIImageOrientation orientation = UIImageOrientation::up);
  // One line of text whose line box starts at `origin` (its baseline one ascender lower), shaped
  // and placed exactly as the font measures it.
  void showText(std::string_view text, CGPoint origin, const UIFont& font, const UIColor& color);

  // Everything drawn until the matching end is composited as one picture, with the alpha and
  // shadow in force at the beginning.
  void beginTransparencyLayer();
  void endTransparencyLayer();
  // As above, seen only where what `drawMask` draws (in this context) has alpha.
  void endTransparencyLayer(const std::function<void()>& drawMask);
  // Only the shadow the filled path would cast with the shadow now set.
  void drawShadow(const CGPath& path);

  // For the drawing code of this library that needs cairo directly.
  cairo_t* cairo() const { return cairo_; }

 private:
  struct Shadow {
    CGSize offset;
    CGFloat blur = 0;
    UIColor color;
  };
  struct State {
    UIColor fill = UIColor::black();
    UIColor stroke = UIColor::black();
    CGFloat alpha = 1;
    std::optional<Shadow> shadow;
  };
  void setSource(const UIColor& color);
  // Runs a drawing step inside a transparency layer when a shadow is set, so it casts one.
  template <typename Draw>
  void drawShadowed(Draw draw);
  // Paints the shadow of the current source, a finished group.
  void paintShadow(const Shadow& shadow, CGFloat alpha);

  cairo_t* cairo_;
  State state_;
  std::vector<State> saved_;
  std::vector<State> layers_;
};

}  // namespace platform
