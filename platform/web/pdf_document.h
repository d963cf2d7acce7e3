#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"
#include "platform/ui/view.h"

namespace platform {

// A PDF document read by poppler: its pages' sizes in points, their text, and each page drawn
// into a context.
class PDFDocument {
 public:
  // None for bytes poppler cannot read as a PDF, or one without pages.
  static std::shared_ptr<PDFDocument> open(const Data& bytes);
  ~PDFDocument();
  PDFDocument(const PDFDocument&) = delete;
  PDFDocument& operator=(const PDFDocument&) = delete;

  int pageCount() const;
  CGSize pageSize(int index) const;
  std::string pageText(int index) const;
  // The part of the page that holds anything drawn, in page points; the whole page when it is
  // blank. Found by drawing the page once.
  CGRect inkBounds(int index) const;
  // The page's `region` (in page points; the whole page by default) on a white sheet filling `rect`.
  void drawPage(int index, CGContext& context, CGRect rect, std::optional<CGRect> region = std::nullopt) const;

 private:
  struct Handle;
  explicit PDFDocument(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

// One page of a document, or a region of it, drawn to fill the view; it reads as the page's text.
class PDFPageView : public UIView {
 public:
  PDFPageView(CGRect frame, std::shared_ptr<const PDFDocument> document, int index,
              std::optional<CGRect> region = std::nullopt);
  void draw(CGRect rect) override;
  std::optional<std::string> displayedText() const override { return text_; }

 private:
  std::shared_ptr<const PDFDocument> document_;
  int index_;
  std::optional<CGRect> region_;
  std::string text_;
};

}  // namespace platform
