#include "platform/web/pdf_document.h"

#include <cairo.h>
#include <poppler.h>

#include "platform/graphics/image_context.h"

namespace platform {

struct PDFDocument::Handle {
  GBytes* bytes = nullptr;
  PopplerDocument* document = nullptr;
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
  handle->bytes = g_bytes_new(bytes.data(), bytes.size());
  GError* error = nullptr;
  handle->document = poppler_document_new_from_bytes(handle->bytes, nullptr, &error);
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
  g_free(text);
  return result;
}

void PDFDocument::drawPage(int index, CGContext& context, CGRect rect) const {
  PageRef ref(handle_->document, index);
  if (!ref.page) return;
  double width = 0, height = 0;
  poppler_page_get_size(ref.page, &width, &height);
  if (width <= 0 || height <= 0) return;
  cairo_t* cairo = context.cairo();
  cairo_save(cairo);
  cairo_rectangle(cairo, rect.minX(), rect.minY(), rect.width(), rect.height());
  cairo_clip(cairo);
  cairo_set_source_rgb(cairo, 1, 1, 1);
  cairo_paint(cairo);
  cairo_translate(cairo, rect.minX(), rect.minY());
  cairo_scale(cairo, rect.width() / width, rect.height() / height);
  poppler_page_render(ref.page, cairo);
  cairo_restore(cairo);
}

PDFPageView::PDFPageView(CGRect frame, std::shared_ptr<const PDFDocument> document, int index)
    : UIView(frame), document_(std::move(document)), index_(index), text_(document_->pageText(index)) {}

void PDFPageView::draw(CGRect /*rect*/) {
  if (auto* context = UIGraphicsGetCurrentContext()) document_->drawPage(index_, *context, bounds());
}

}  // namespace platform
