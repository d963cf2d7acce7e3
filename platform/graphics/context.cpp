/*
 * Draws paths, images, gradients and text through cairo, adding what cairo has no state for:
 * separate fill and stroke colours, a global alpha and a shadow. Those live in `state_`, which is
 * saved and restored in step with cairo's own state. Each painting step passes through
 * drawShadowed, which paints directly when no shadow is set and otherwise collects the step in a
 * transparency layer. Ending a layer paints its shadow first and then its contents, both with the
 * alpha that was in force when the layer began.
 */
#include "platform/graphics/context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/font_face.h"
#include "platform/graphics/shadow_blur.h"
#include "platform/graphics/text_shaping.h"

namespace platform {

namespace {

// Adds to the path cairo already holds, and the points pass through the matrix in force now, so
// later changes to the matrix do not move them.
void appendPath(cairo_t* cr, const CGPath& path) {
  for (const CGPath::Element& e : path.elements()) {
    switch (e.type) {
      case CGPath::ElementType::moveTo:
        cairo_move_to(cr, e.points[0].x, e.points[0].y);
        break;
      case CGPath::ElementType::lineTo:
        cairo_line_to(cr, e.points[0].x, e.points[0].y);
        break;
      case CGPath::ElementType::quadCurveTo: {
        // A quadratic is the cubic with control points two thirds of the way to its control.
        double x0 = e.points[1].x, y0 = e.points[1].y;
        // The element stores only its control and end, so the start is read back from cairo;
        // without a current point the end stands in for it. From 0 to 6 with control 3, the
        // cubic's controls are 2 and 4.
        if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
        const CGPoint c = e.points[0], end = e.points[1];
        cairo_curve_to(cr, x0 + 2.0 / 3 * (c.x - x0), y0 + 2.0 / 3 * (c.y - y0),
                       end.x + 2.0 / 3 * (c.x - end.x), end.y + 2.0 / 3 * (c.y - end.y), end.x, end.y);
        break;
      }
      case CGPath::ElementType::curveTo:
        cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y,
                       e.points[2].x, e.points[2].y);
        break;
      case CGPath::ElementType::close:
        cairo_close_path(cr);
        break;
    }
  }
}

cairo_fill_rule_t cairoRule(CGPathFillRule rule) {
  return rule == CGPathFillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

// The length one point covers on the device, for offsets and blurs given in points.
double deviceScale(cairo_t* cr) {
  // Taking the length of a transformed unit vector makes the result independent of rotation: at a
  // scale of 3 it is 3 at every angle.
  double dx = 1, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  return std::hypot(dx, dy);
}

}  // namespace

// Takes a reference of its own, so the caller may drop its reference afterwards.
CGContext::CGContext(cairo_t* cairo) : cairo_(cairo_reference(cairo)) {}

CGContext::~CGContext() { cairo_destroy(cairo_); }

// Both halves of the state are pushed together; restoreGState relies on them having the same
// depth.
void CGContext::saveGState() {
  cairo_save(cairo_);
  saved_.push_back(state_);
}

void CGContext::restoreGState() {
  // A restore without a save would put the cairo context into an error state that stops all later
  // drawing, so it is ignored.
  if (saved_.empty()) return;
  cairo_restore(cairo_);
  state_ = saved_.back();
  saved_.pop_back();
}

void CGContext::translateBy(CGFloat x, CGFloat y) { cairo_translate(cairo_, x, y); }
void CGContext::scaleBy(CGFloat sx, CGFloat sy) { cairo_scale(cairo_, sx, sy); }
void CGContext::rotate(CGFloat radians) { cairo_rotate(cairo_, radians); }

void CGContext::concatenate(const CGAffineTransform& t) {
  cairo_matrix_t matrix;
  // Cairo takes the entries in the order xx, yx, xy, yy, x0, y0, which matches a, b, c, d, tx, ty;
  // ctm() reads them back the same way.
  cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
  cairo_transform(cairo_, &matrix);
}

CGAffineTransform CGContext::ctm() const {
  cairo_matrix_t m;
  cairo_get_matrix(cairo_, &m);
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// Cairo has one source for filling and stroking alike, so the colours wait in `state_` until a
// drawing step sets its own.
void CGContext::setFillColor(const UIColor& color) { state_.fill = color; }
void CGContext::setStrokeColor(const UIColor& color) { state_.stroke = color; }
void CGContext::setLineWidth(CGFloat width) { cairo_set_line_width(cairo_, width); }

void CGContext::setLineCap(CGLineCap cap) {
  cairo_set_line_cap(cairo_, cap == CGLineCap::round    ? CAIRO_LINE_CAP_ROUND
                             : cap == CGLineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                        : CAIRO_LINE_CAP_BUTT);
}

void CGContext::setLineJoin(CGLineJoin join) {
  cairo_set_line_join(cairo_, join == CGLineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                              : join == CGLineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                          : CAIRO_LINE_JOIN_MITER);
}

void CGContext::setMiterLimit(CGFloat limit) { cairo_set_miter_limit(cairo_, limit); }

void CGContext::setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths) {
  // Cairo treats a pattern of nothing but zeros as an error, so that and an empty list both mean a
  // solid line.
  const bool drawable = std::any_of(lengths.begin(), lengths.end(), [](CGFloat l) { return l > 0; });
  if (!drawable) {
    cairo_set_dash(cairo_, nullptr, 0, 0);
    return;
  }
  cairo_set_dash(cairo_, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void CGContext::setAlpha(CGFloat alpha) { state_.alpha = std::clamp(alpha, 0.0, 1.0); }

void CGContext::setShadow(CGSize offset, CGFloat blur, std::optional<UIColor> color) {
  // A missing or fully transparent colour turns the shadow off, which also spares later steps the
  // layer.
  if (!color || color->alphaComponent() <= 0) {
    state_.shadow.reset();
    return;
  }
  state_.shadow = Shadow{offset, std::max(blur, 0.0), *color};
}

void CGContext::beginPath() { cairo_new_path(cairo_); }
void CGContext::addPath(const CGPath& path) { appendPath(cairo_, path); }
void CGContext::addRect(const CGRect& r) { cairo_rectangle(cairo_, r.origin.x, r.origin.y, r.size.width, r.size.height); }

void CGContext::setSource(const UIColor& c) {
  // The two alphas multiply: a half transparent colour under a global alpha of 0.5 is painted at
  // 0.25.
  cairo_set_source_rgba(cairo_, c.redComponent(), c.greenComponent(), c.blueComponent(),
                        c.alphaComponent() * state_.alpha);
}

// With a shadow set, `draw` runs inside a layer where the alpha is 1 and there is no shadow;
// ending the layer applies both. `draw` must therefore read `state_` when it runs and not
// beforehand, or the alpha would count twice.
template <typename Draw>
void CGContext::drawShadowed(Draw draw) {
  if (!state_.shadow) {
    draw();
    return;
  }
  // The path belongs to the step, so it goes into the layer with it.
  cairo_path_t* path = cairo_copy_path(cairo_);
  cairo_new_path(cairo_);
  beginTransparencyLayer();
  cairo_append_path(cairo_, path);
  cairo_path_destroy(path);
  draw();
  endTransparencyLayer();
}

void CGContext::fillPath(CGPathFillRule rule) {
  drawShadowed([&] {
    setSource(state_.fill);
    cairo_set_fill_rule(cairo_, cairoRule(rule));
    // Filling uses up the path, as stroking and clipping do, so the next step has to build its
    // own.
    cairo_fill(cairo_);
  });
}

void CGContext::strokePath() {
  drawShadowed([&] {
    setSource(state_.stroke);
    cairo_stroke(cairo_);
  });
}

void CGContext::clip(CGPathFillRule rule) {
  cairo_set_fill_rule(cairo_, cairoRule(rule));
  // Cairo intersects the new path with the clip in force, so a clip only ever shrinks until the
  // state is restored.
  cairo_clip(cairo_);
}

void CGContext::fill(const CGRect& rect) {
  beginPath();
  addRect(rect);
  fillPath();
}

void CGContext::stroke(const CGRect& rect) {
  beginPath();
  addRect(rect);
  strokePath();
}

void CGContext::clip(const CGRect& rect) {
  beginPath();
  addRect(rect);
  clip();
}

void CGContext::clear(const CGRect& rect) {
  cairo_save(cairo_);
  // This operator makes the pixels transparent whatever the source is. The surrounding save and
  // restore keep it from affecting later drawing.
  cairo_set_operator(cairo_, CAIRO_OPERATOR_CLEAR);
  cairo_new_path(cairo_);
  addRect(rect);
  cairo_fill(cairo_);
  cairo_restore(cairo_);
}

void CGContext::drawLinearGradient(const std::vector<UIColor>& colors,
                                   const std::vector<CGFloat>& locations, CGPoint start,
                                   CGPoint end) {
  if (colors.empty()) return;
  cairo_pattern_t* gradient = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // Colours without a location are spread evenly by index: three colours fall at 0, 0.5 and 1. A
    // single colour is handled apart because the division would be 0 by 0.
    const CGFloat at = i < locations.size()   ? locations[i]
                       : colors.size() == 1 ? 0
                                            : static_cast<CGFloat>(i) / (colors.size() - 1);
    const UIColor& c = colors[i];
    cairo_pattern_add_color_stop_rgba(gradient, at, c.redComponent(), c.greenComponent(),
                                      c.blueComponent(), c.alphaComponent());
  }
  // The end colours run on beyond `start` and `end`, and the paint below covers the whole clip, so
  // a caller that wants a shape clips to it first.
  cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
  drawShadowed([&] {
    cairo_set_source(cairo_, gradient);
    cairo_paint_with_alpha(cairo_, state_.alpha);
  });
  cairo_pattern_destroy(gradient);
}

void CGContext::draw(const CGImage& image, const CGRect& rect, UIImageOrientation orientation) {
  if (rect.isEmpty()) return;
  // A leftover path would join the rectangle added below and enlarge the clip.
  cairo_new_path(cairo_);
  drawShadowed([&] {
    cairo_save(cairo_);
    // Maps the image's pixel grid, turned as `orientation` asks, onto `rect`; from here to the
    // restore, coordinates are image pixels.
    const CGAffineTransform t = orientationTransform(
        orientation, static_cast<CGFloat>(image.width()), static_cast<CGFloat>(image.height()), rect);
    concatenate(t);
    cairo_set_source_surface(cairo_, image.cairoSurface(), 0, 0);
    // Edge pixels repeat outwards instead of fading into transparency when scaled.
    cairo_pattern_set_extend(cairo_get_source(cairo_), CAIRO_EXTEND_PAD);
    cairo_rectangle(cairo_, 0, 0, static_cast<double>(image.width()), static_cast<double>(image.height()));
    // Since edge pixels repeat without end, only this clip keeps the paint within the image.
    cairo_clip(cairo_);
    cairo_paint_with_alpha(cairo_, state_.alpha);
    cairo_restore(cairo_);
  });
}

void CGContext::showText(std::string_view text, CGPoint origin, const UIFont& font,
                         const UIColor& color) {
  // Holding the shared pointer keeps the shaped line alive for as long as the reference below is
  // used.
  const std::shared_ptr<const ShapedLine> shaped = ShapedLineCache::shared().line(font.face(), text);
  const ShapedLine& line = *shaped;
  if (line.glyphs.empty()) return;
  // Glyph positions are in font units: at 20 points and 1000 units to the em, 500 units are 10
  // points.
  const double unitsToPoints = font.pointSize() / font.face().metrics().unitsPerEm;
  // `origin` is the top of the line, so the baseline lies one ascender below it. Font y grows
  // upwards and the context's downwards, hence the subtraction for each glyph.
  const double baseline = origin.y + font.ascender();
  cairo_save(cairo_);
  cairo_set_font_size(cairo_, font.pointSize());
  cairo_font_options_t* options = cairo_font_options_create();
  // Glyphs sit where the measured advances put them.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cairo_, options);
  cairo_font_options_destroy(options);
  cairo_new_path(cairo_);
  // One run per face: a character this face lacks is drawn from the fallback that has it.
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(line.glyphs.size());
  // Glyphs with faces A, A, B, A make three runs. The first glyph of a run always matches its own
  // face, so each pass moves forward.
  for (std::size_t start = 0; start < line.glyphs.size();) {
    const FontFace* runFace = line.glyphs[start].face;
    std::size_t end = start;
    glyphs.clear();
    for (; end < line.glyphs.size() && line.glyphs[end].face == runFace; ++end) {
      const ShapedLine::Glyph& g = line.glyphs[end];
      glyphs.push_back({g.index, origin.x + g.x * unitsToPoints, baseline - g.y * unitsToPoints});
    }
    start = end;
    cairo_set_font_face(cairo_, static_cast<cairo_font_face_t*>(runFace->cairoFace()));
    drawShadowed([&] {
      setSource(color);
      cairo_show_glyphs(cairo_, glyphs.data(), static_cast<int>(glyphs.size()));
    });
  }
  cairo_restore(cairo_);
}

void CGContext::beginTransparencyLayer() {
  // Keeps the alpha and shadow for the moment the layer is painted back. Inside it they are reset,
  // so overlapping shapes under an alpha of 0.5 fade as one picture and do not show through each
  // other.
  layers_.push_back(state_);
  saveGState();
  state_.alpha = 1;
  state_.shadow.reset();
  cairo_push_group(cairo_);
}

void CGContext::endTransparencyLayer() { endTransparencyLayer(nullptr); }

void CGContext::endTransparencyLayer(const std::function<void()>& drawMask) {
  // An end without a begin does nothing.
  if (layers_.empty()) return;
  cairo_pattern_t* group = cairo_pop_group(cairo_);
  // The mask is drawn into a group of its own, and its alpha decides how much of the contents
  // remains. A third group catches the result, so the shadow below follows the masked shape.
  if (drawMask) {
    cairo_push_group(cairo_);
    drawMask();
    cairo_pattern_t* mask = cairo_pop_group(cairo_);
    cairo_push_group(cairo_);
    cairo_set_source(cairo_, group);
    cairo_mask(cairo_, mask);
    cairo_pattern_destroy(mask);
    cairo_pattern_destroy(group);
    group = cairo_pop_group(cairo_);
  }
  // Comes after the group is popped, undoing the begin steps in reverse, so the result is painted
  // under the outer clip and matrix.
  restoreGState();
  const State outer = layers_.back();
  layers_.pop_back();
  // Painted before the contents so that it lies beneath them. The save protects the matrix and
  // source, which paintShadow changes.
  if (outer.shadow) {
    cairo_save(cairo_);
    cairo_set_source(cairo_, group);
    paintShadow(*outer.shadow, outer.alpha);
    cairo_restore(cairo_);
  }
  cairo_set_source(cairo_, group);
  cairo_paint_with_alpha(cairo_, outer.alpha);
  cairo_pattern_destroy(group);
}

// Paints the shadow alone, without the path itself. The path is filled in opaque black only
// because paintShadow reads nothing but alpha.
void CGContext::drawShadow(const CGPath& path) {
  if (!state_.shadow) return;
  cairo_save(cairo_);
  cairo_push_group(cairo_);
  cairo_new_path(cairo_);
  appendPath(cairo_, path);
  cairo_set_source_rgba(cairo_, 0, 0, 0, 1);
  cairo_fill(cairo_);
  cairo_pop_group_to_source(cairo_);
  paintShadow(*state_.shadow, state_.alpha);
  cairo_restore(cairo_);
}

// The source is a finished group: its alpha, blurred and tinted, is painted offset beneath it.
void CGContext::paintShadow(const Shadow& shadow, CGFloat alpha) {
  cairo_surface_t* group = nullptr;
  if (cairo_pattern_get_surface(cairo_get_source(cairo_), &group) != CAIRO_STATUS_SUCCESS) return;
  cairo_surface_t* pixels = cairo_surface_map_to_image(group, nullptr);
  const int width = cairo_image_surface_get_width(pixels);
  const int height = cairo_image_surface_get_height(pixels);
  const int stride = cairo_image_surface_get_stride(pixels);
  const auto* argb = cairo_image_surface_get_data(pixels);
  double originX = 0, originY = 0;
  // Says where the group's pixels lie on the device: if its first pixel is at x = 100 on a plain
  // surface, the offset is -100, and subtracting it below brings the shadow back into place.
  cairo_surface_get_device_offset(group, &originX, &originY);

  // Only the part that holds anything is blurred.
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(argb + y * stride);
    for (int x = 0; x < width; ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // `right` is still -1 when the group is fully transparent; nothing is painted then, but the
  // surface must still be unmapped.
  if (right >= 0) {
    const double scale = deviceScale(cairo_);
    // The blur's spread is half the blur radius in device pixels: a blur of 4 at scale 3 gives 6.
    // The padding of three times that plus one, here 19 on each side, leaves room for the soft
    // edge.
    const double sigma = shadow.blur * scale / 2;
    const int pad = static_cast<int>(std::ceil(sigma * 3)) + 1;
    const int w = right - left + 1 + 2 * pad, h = bottom - top + 1 + 2 * pad;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_surface_flush(mask);
    auto* out = cairo_image_surface_get_data(mask);
    const int maskStride = cairo_image_surface_get_stride(mask);
    for (int y = top; y <= bottom; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(argb + y * stride);
      for (int x = left; x <= right; ++x) {
        // Copies only the alpha byte, shifted by the padding so that the shape sits in the middle
        // of the mask.
        out[(y - top + pad) * maskStride + (x - left + pad)] = static_cast<std::uint8_t>(row[x] >> 24);
      }
    }
    blurAlpha(out, static_cast<std::size_t>(w), static_cast<std::size_t>(h),
              static_cast<std::size_t>(maskStride), sigma);
    cairo_surface_mark_dirty(mask);
    const double offsetX = shadow.offset.width * scale, offsetY = shadow.offset.height * scale;
    // The mask is already in device pixels, so the matrix must not scale it again. This also means
    // the offset keeps its direction when the context is rotated. Both callers restore the matrix
    // afterwards.
    cairo_identity_matrix(cairo_);
    const UIColor& c = shadow.color;
    cairo_set_source_rgba(cairo_, c.redComponent(), c.greenComponent(), c.blueComponent(),
                          c.alphaComponent() * alpha);
    cairo_mask_surface(cairo_, mask, left - pad - originX + offsetX, top - pad - originY + offsetY);
    cairo_surface_destroy(mask);
  }
  // Ends the access begun by mapping, so `argb` must not be read after it.
  cairo_surface_unmap_image(group, pixels);
}

}  // namespace platform
