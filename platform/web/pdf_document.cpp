/*
 * Wraps a poppler document so that callers see sizes, text and drawing but no poppler types.
 * Opening either yields a document with at least one page or null, so the other methods use the
 * handle without checking it. Each page query fetches its page afresh and drops it on return.
 * Measuring renders onto a private bitmap, while drawing maps a region of the page onto a
 * rectangle of the caller's cairo context.
 */
#include "platform/web/pdf_document.h"

#include <algorithm>
#include <cstdint>

#include <cairo.h>
#include <poppler.h>

#include "platform/graphics/image_context.h"

namespace platform {

struct PDFDocument::Handle {
  GBytes* bytes = nullptr;
  PopplerDocument* document = nullptr;
  // Also runs when open gives up halfway, so the document may still be null here.
  ~Handle() {
    if (document) g_object_unref(document);
    if (bytes) g_bytes_unref(bytes);
  }
};

namespace {

// Pages are fetched per call; poppler hands each out with a reference of its own.
struct PageRef {
  PopplerPage* page;
  explicit PageRef(PopplerDocument* document, int index) : page(poppler_document_get_page(document, index)) {}
  ~PageRef() {
    if (page) g_object_unref(page);
  }
  PageRef(const PageRef&) = delete;
  PageRef& operator=(const PageRef&) = delete;
};

}  // namespace

PDFDocument::PDFDocument(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
PDFDocument::~PDFDocument() = default;

std::shared_ptr<PDFDocument> PDFDocument::open(const Data& bytes) {
  auto handle = std::make_unique<Handle>();
  // g_bytes_new copies the data, so the document does not depend on the caller's buffer staying
  // alive.
  handle->bytes = g_bytes_new(bytes.data(), bytes.size());
  GError* error = nullptr;
  handle->document = poppler_document_new_from_bytes(handle->bytes, nullptr, &error);
  // The error's details are dropped; a null document is what marks the failure.
  if (error) g_error_free(error);
  if (!handle->document || poppler_document_get_n_pages(handle->document) <= 0) return nullptr;
  return std::shared_ptr<PDFDocument>(new PDFDocument(std::move(handle)));
}

int PDFDocument::pageCount() const { return poppler_document_get_n_pages(handle_->document); }

CGSize PDFDocument::pageSize(int index) const {
  PageRef ref(handle_->document, index);
  if (!ref.page) return {};
  double width = 0, height = 0;
  poppler_page_get_size(ref.page, &width, &height);
  return {width, height};
}

std::string PDFDocument::pageText(int index) const {
  PageRef ref(handle_->document, index);
  if (!ref.page) return {};
  char* text = poppler_page_get_text(ref.page);
  std::string result = text ? text : "";
  // Poppler allocates the text for the caller, and g_free accepts null, so no check is needed.
  g_free(text);
  return result;
}

CGRect PDFDocument::inkBounds(int index) const {
  PageRef ref(handle_->document, index);
  double width = 0, height = 0;
  if (ref.page) poppler_page_get_size(ref.page, &width, &height);
  const CGRect whole{0, 0, width, height};
  // A pixel a point: fine enough to find where the ink lies.
  const int columns = static_cast<int>(width + 0.5), rows = static_cast<int>(height + 0.5);
  // Sizes are rounded to the nearest pixel, so a page under half a point wide or high has no
  // bitmap to scan and counts as whole.
  if (!ref.page || columns <= 0 || rows <= 0) return whole;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns, rows);
  cairo_t* cairo = cairo_create(surface);
  // The sheet starts white because the scan below takes each pixel that is not pure white as ink.
  cairo_set_source_rgb(cairo, 1, 1, 1);
  cairo_paint(cairo);
  poppler_page_render(ref.page, cairo);
  cairo_destroy(cairo);
  cairo_surface_flush(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // The bounds start inside out, so the first inked pixel sets all four, and right stays at -1 if
  // there is none.
  int left = columns, right = -1, top = rows, bottom = -1;
  for (int y = 0; y < rows; ++y) {
    // The stride counts bytes and may exceed the row's pixels, so it is applied before the cast to
    // 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < columns; ++x) {
      // RGB24 leaves the top eight bits undefined, so they are masked off before comparing.
      if ((row[x] & 0xFFFFFFu) == 0xFFFFFFu) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  cairo_surface_destroy(surface);
  if (right < 0) return whole;
  // Both edges are inclusive pixels, hence the 1: ink in columns 10 to 19 is 10 wide.
  return CGRect{static_cast<CGFloat>(left), static_cast<CGFloat>(top), static_cast<CGFloat>(right - left + 1),
                static_cast<CGFloat>(bottom - top + 1)};
}

void PDFDocument::drawPage(int index, CGContext& context, CGRect rect, std::optional<CGRect> region) const {
  PageRef ref(handle_->document, index);
  if (!ref.page) return;
  double width = 0, height = 0;
  poppler_page_get_size(ref.page, &width, &height);
  if (width <= 0 || height <= 0) return;
  const CGRect shown = region.value_or(CGRect{0, 0, width, height});
  if (shown.width() <= 0 || shown.height() <= 0) return;
  cairo_t* cairo = context.cairo();
  cairo_save(cairo);
  // The clip keeps the parts of the page outside the region from spilling past the rectangle.
  cairo_rectangle(cairo, rect.minX(), rect.minY(), rect.width(), rect.height());
  cairo_clip(cairo);
  cairo_set_source_rgb(cairo, 1, 1, 1);
  cairo_paint(cairo);
  // Cairo applies the last transform first: a point moves by the region's origin, is scaled, then
  // moves to the rectangle. With a rectangle at x 8, 300 wide, and a region at x 100, 150 wide,
  // the scale is 2, so page x 100 lands on 8 and x 250 on 308.
  cairo_translate(cairo, rect.minX(), rect.minY());
  cairo_scale(cairo, rect.width() / shown.width(), rect.height() / shown.height());
  cairo_translate(cairo, -shown.minX(), -shown.minY());
  poppler_page_render(ref.page, cairo);
  cairo_restore(cairo);
}

// The text is read through the member, since the parameter has been moved from by then; this
// relies on document_ being declared before text_.
PDFPageView::PDFPageView(CGRect frame, std::shared_ptr<const PDFDocument> document, int index,
                         std::optional<CGRect> region)
    : UIView(frame), document_(std::move(document)), index_(index), region_(region),
      text_(document_->pageText(index)) {}

void PDFPageView::draw(CGRect /*rect*/) {
  if (auto* context = UIGraphicsGetCurrentContext()) document_->drawPage(index_, *context, bounds(), region_);
}

}  // namespace platform
