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
  // The page on a white sheet filling `rect`.
  void drawPage(int index, CGContext& context, CGRect rect) const;

 private:
  struct Handle;
  explicit PDFDocument(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

// One page of a document, drawn to fill the view; it reads as the page's text.
class PDFPageView : public UIView {
 public:
  PDFPageView(CGRect frame, std::shared_ptr<const PDFDocument> document, int index);
  void draw(CGRect rect) override;
  std::optional<std::string> displayedText() const override { return text_; }

 private:
  std::shared_ptr<const PDFDocument> document_;
  int index_;
  std::string text_;
};

}  // namespace platform
