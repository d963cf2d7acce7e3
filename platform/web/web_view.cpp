/*
 * Takes a request through the delegate's decision, the fetch, decoding and layout, and shows the
 * result as subviews of one scroll view. Each started navigation raises a generation number that
 * its callbacks compare, so the reply to a superseded one is dropped without a report. The decoded
 * page is stored apart from its views, so a change of width rebuilds them without fetching again.
 * Tapped links re-enter by the same path as a load, resolved against the address of the page
 * shown.
 */
#include "platform/web/web_view.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/image.h"
#include "platform/net/http_client.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text/attributed_text_layout.h"
#include "platform/ui/text/html_reader.h"
#include "platform/web/pdf_document.h"

namespace platform {
namespace {

// The page's body text, as a phone's browser sets a page made for it.
constexpr CGFloat kBodyFontSize = 16;
constexpr const char* kBodyFontFamily = "Roboto";
constexpr CGFloat kMargin = 8;
constexpr CGFloat kPageGap = 8;
// The blank kept around a document's printed part, in page points, and the most it is enlarged.
constexpr CGFloat kPrintedMargin = 16;
constexpr CGFloat kMostMagnified = 2;

std::string lowercase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

// Gives the scheme in lower case, or an empty string for a relative address. In "a/b:c" the slash
// before the colon rules a scheme out.
std::string schemeOf(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const auto scheme = url.substr(0, colon);
  // The characters are taken as unsigned because isalnum is undefined for negative values.
  const bool valid = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
  return valid ? lowercase(scheme) : std::string();
}

// "scheme://authority" of an absolute http(s) URL.
std::string originOf(std::string_view url) {
  const auto start = url.find("://");
  if (start == std::string_view::npos) return std::string(url);
  // The search starts past the three characters of "://", whose slashes would otherwise end the
  // origin at once. With no path, query or fragment the whole address is kept.
  const auto end = url.find_first_of("/?#", start + 3);
  return std::string(url.substr(0, end));
}

// A link's address as the page means it: absolute, from the site's root, or beside the page.
std::string resolve(const std::string& href, const std::string& page) {
  if (!schemeOf(href).empty() || page.empty()) return href;
  if (href.starts_with("//")) return schemeOf(page) + ":" + href;
  if (href.starts_with('/')) return originOf(page) + href;
  // The page's own query and fragment never carry over to a link.
  std::string base = page.substr(0, page.find_first_of("?#"));
  if (href.starts_with('?') || href.starts_with('#')) return base + href;
  const auto slash = base.rfind('/');
  // The last path segment gives way to the link: from /docs/a.html, "b.html" becomes /docs/b.html.
  // A page address without a path has its last slash inside "://", so the comparison with the
  // origin's length leaves it uncut.
  if (slash != std::string::npos && slash >= originOf(page).size()) base.resize(slash);
  return base + "/" + href;
}

// Drops parameters and case, so "Text/HTML; charset=utf-8" gives "text/html". An empty result
// means the type is unknown, and show then decides by the content.
std::string mimeTypeOf(const HTTPReply& reply) {
  auto type = reply.response ? reply.response->headers.value("Content-Type") : std::nullopt;
  if (!type) return {};
  return lowercase(type->substr(0, type->find(';')));
}

}  // namespace

WKWebView::~WKWebView() = default;

std::optional<URLRequest> WKWebView::lastRequest() const {
  if (requests_.empty()) return std::nullopt;
  return requests_.back();
}

// Created on first use, by a caller or by the first page laid out, and kept from then on; only its
// content is replaced.
std::shared_ptr<UIScrollView> WKWebView::scrollView() {
  if (!scrollView_) {
    scrollView_ = std::make_shared<UIScrollView>(bounds());
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    scrollView_->setAccessibilityIdentifier("webViewScrollView");
    addSubview(scrollView_);
  }
  return scrollView_;
}

void WKWebView::load(URLRequest request) { navigate(std::move(request)); }

void WKWebView::followLink(const std::string& href) {
  URLRequest request(resolve(href, pageURL_));
  // A followed link has no settings of its own, so it takes over the timeout of the latest
  // request.
  if (!requests_.empty()) request.timeoutInterval = requests_.back().timeoutInterval;
  navigate(std::move(request));
}

// The delegate may answer at once or later, so the handler holds its own copy of the request and
// only a weak reference to the view. Until it allows the request, the request list, the loading
// flag and the page stay as they were.
void WKWebView::navigate(URLRequest request) {
  auto delegate = navigationDelegate.lock();
  if (!delegate) {
    start(std::move(request));
    return;
  }
  std::weak_ptr<WKWebView> weak = sharedAs<WKWebView>();
  const WKNavigationAction action{request};
  delegate->decidePolicyFor(*this, action, [weak, request](WKNavigationActionPolicy policy) {
    auto self = weak.lock();
    if (self && policy == WKNavigationActionPolicy::allow) self->start(request);
  });
}

void WKWebView::start(URLRequest request) {
  requests_.push_back(request);
  loading_ = true;
  // If a first load gets 1 and a second gets 2 before the first is answered, the first one's
  // callbacks find 1 against 2 and return.
  const unsigned generation = ++generation_;
  std::weak_ptr<WKWebView> weak = sharedAs<WKWebView>();
  // Posted rather than called, so the delegate is not entered from inside load. A navigation
  // replaced before that turn never reports its start.
  RunLoop::main().post([weak, generation] {
    auto self = weak.lock();
    if (!self || generation != self->generation_) return;
    if (auto delegate = self->navigationDelegate.lock()) delegate->didStartProvisionalNavigation(*self);
  });
  // The client refuses an address its transport rule does not allow, before anything is sent,
  // and the refusal reaches the delegate as a failed navigation.
  HTTPClient::shared().send(std::move(request), [weak, generation](HTTPReply reply) {
    auto self = weak.lock();
    if (self && generation == self->generation_) self->show(reply);
  });
}

void WKWebView::show(const HTTPReply& reply) {
  if (reply.error || !reply.response) {
    fail(reply.error.value_or(URLError(URLError::Code::badServerResponse)));
    return;
  }
  const Data body = reply.data.value_or(Data{});
  const std::string type = mimeTypeOf(reply);
  // The size test comes first, so the comparison cannot read past a short body.
  const bool looksLikePDF = body.size() >= 5 && std::equal(body.begin(), body.begin() + 5, "%PDF-");
  Page page;
  std::string text;
  // The signature counts only when the server names no type; an untyped body without it is read as
  // HTML below.
  if (type == "application/pdf" || (type.empty() && looksLikePDF)) {
    auto document = PDFDocument::open(body);
    if (!document) {
      fail(URLError(URLError::Code::badServerResponse));
      return;
    }
    for (int index = 0; index < document->pageCount(); ++index) text += document->pageText(index) + "\n";
    page = PDFPages{document};
  } else if (type.starts_with("image/")) {
    auto picture = UIImage::fromData(body);
    if (!picture) {
      fail(URLError(URLError::Code::badServerResponse));
      return;
    }
    page = ImagePage{picture};
  } else if (type.empty() || type == "text/html" || type == "application/xhtml+xml") {
    // This branch must stay ahead of the "text/" one, which would show the markup itself as plain
    // text.
    auto html = readHTML(body, kBodyFontFamily, kBodyFontSize);
    if (!html) {
      fail(URLError(URLError::Code::badServerResponse));
      return;
    }
    // Copied out before the next line moves the string away.
    text = html->string();
    page = HTMLPage{std::move(*html)};
  } else if (type.starts_with("text/") || type == "application/json") {
    NSTextAttributes attributes;
    attributes.font = UIFont::systemFont(kBodyFontSize);
    text = stringFromData(body);
    page = HTMLPage{NSAttributedString(text, attributes)};
  } else {
    // Nothing here can show it; the phone would hand it to another app.
    fail(URLError(URLError::Code::unsupportedURL));
    return;
  }
  // Nothing is stored until decoding has succeeded, so a failed navigation leaves the earlier
  // page, its text and its base address for links in place.
  pageURL_ = reply.response->url;
  page_ = std::move(page);
  pageText_ = std::move(text);
  laidOutWidth_ = -1;
  layOutPage();
  // The scroll view outlives the page, so without this a new page would open at the old one's
  // position.
  scrollView()->setContentOffset({0, 0});
  finish();
}

void WKWebView::finish() {
  // Cleared before the delegate is told, since the delegate may start another load from its
  // callback and that load's flag must stand.
  loading_ = false;
  if (auto delegate = navigationDelegate.lock()) delegate->didFinish(*this);
}

void WKWebView::fail(const URLError& error) {
  loading_ = false;
  if (auto delegate = navigationDelegate.lock()) delegate->didFail(*this, error);
}

void WKWebView::layoutSubviews() {
  UIView::layoutSubviews();
  // Only the width affects the layout, so a change of height alone keeps the existing views.
  if (bounds().width() != laidOutWidth_) layOutPage();
}

void WKWebView::layOutPage() {
  if (std::holds_alternative<std::monostate>(page_)) return;
  auto scroll = scrollView();
  // Walks a copy of the list, since removing a view changes the scroll view's own.
  for (const auto& old : std::vector(scroll->subviews())) old->removeFromSuperview();
  const CGFloat width = bounds().width();
  // Recorded before any view is added, so a layout pass at this same width does not build the page
  // again.
  laidOutWidth_ = width;
  auto content = std::make_shared<UIView>(CGRect{{0, 0}, {width, 0}});
  if (const auto* html = std::get_if<HTMLPage>(&page_)) layOutHTML(*html, *content, width);
  if (const auto* pdf = std::get_if<PDFPages>(&page_)) layOutPDF(*pdf, *content, width);
  if (const auto* image = std::get_if<ImagePage>(&page_)) {
    // As wide as the view at most, in its own proportions.
    const CGSize size = image->picture->size();
    // An 800 by 600 picture in a view 400 wide is scaled by 0.5 to 400 by 300; one 200 wide keeps
    // its size.
    const CGFloat scale = size.width > width && size.width > 0 ? width / size.width : 1;
    auto picture = std::make_shared<UIImageView>(CGRect{{0, 0}, {size.width * scale, size.height * scale}});
    picture->setImage(image->picture);
    content->addSubview(picture);
    content->setFrame(picture->frame());
  }
  scroll->addSubview(content);
  scroll->setContentSize(content->bounds().size);
}

void WKWebView::layOutHTML(const HTMLPage& page, UIView& content, CGFloat width) {
  // Keeps the width positive when the view is narrower than its two margins, as before it is first
  // sized.
  const CGFloat textWidth = std::max<CGFloat>(1, width - 2 * kMargin);
  const UIFont font = UIFont::systemFont(kBodyFontSize);
  // Uses the same text, font and width as the label below. The link buttons are placed from this
  // layout, so a difference between the two would move them off their words.
  const AttributedTextLayout layout =
      layOutAttributedText(page.text, font, UIColor::black(), NSTextAlignment::natural, textWidth, 0);
  const CGFloat height = layout.size().height;
  auto label = std::make_shared<UILabel>(CGRect{{kMargin, kMargin}, {textWidth, height}});
  label->setNumberOfLines(0);
  label->setFont(font);
  label->setAttributedText(page.text);
  content.addSubview(label);
  // Each piece of a link gets a clear button over it, named by its text, so it can be tapped.
  std::weak_ptr<WKWebView> weak = sharedAs<WKWebView>();
  CGFloat top = kMargin;
  for (const TextLine& line : layout.lines) {
    CGFloat left = kMargin;
    if (layout.alignment == NSTextAlignment::center) left += (textWidth - line.width) / 2;
    if (layout.alignment == NSTextAlignment::right) left += textWidth - line.width;
    for (const TextFragment& fragment : line.fragments) {
      // A space before a link's words is often part of its run; the button covers the words only.
      const auto first = fragment.text.find_first_not_of(' ');
      if (fragment.link && first != std::string::npos) {
        // For "  go now " the first letter is at 2 and the last at 7, so 6 characters are kept and
        // the button starts two spaces in. A fragment of spaces alone gets no button.
        const std::string words = fragment.text.substr(first, fragment.text.find_last_not_of(' ') + 1 - first);
        const CGFloat lead = fragment.font.widthOf(fragment.text.substr(0, first));
        auto link = std::make_shared<UIButton>(UIButton::ButtonType::custom);
        link->setFrame({{left + lead, top}, {fragment.font.widthOf(words), line.height}});
        link->setAccessibilityLabel(words);
        // The view holds the button and the button holds this closure, so a strong reference here
        // would keep the view alive for good.
        link->addTarget(this, [weak, href = *fragment.link](UIControl&) {
          if (auto self = weak.lock()) self->followLink(href);
        }, UIControlEventTouchUpInside);
        content.addSubview(link);
      }
      // Advances by the whole fragment, spaces included and link or not, so that later links on
      // the line stay in place.
      left += fragment.width;
    }
    top += line.height;
  }
  content.setFrame({{0, 0}, {width, height + 2 * kMargin}});
}

void WKWebView::layOutPDF(const PDFPages& pages, UIView& content, CGFloat width) {
  content.setBackgroundColor(UIColor::lightGray());
  const CGFloat pageWidth = std::max<CGFloat>(1, width - 2 * kPageGap);
  // A page made for paper is read on a phone by its printed part: the blank margins every page
  // shares are left out, so the text comes as close to its printed size as the width allows (and
  // no more than twice it). Each page keeps its own blank rows out too.
  std::vector<CGRect> inked;
  CGFloat left = 0, right = 0;
  for (int index = 0; index < pages.document->pageCount(); ++index) {
    // The negative inset widens the ink by the margin. Finding it renders the page, so each layout
    // of a document draws every page once here.
    const CGRect ink = pages.document->inkBounds(index).insetBy(-kPrintedMargin, -kPrintedMargin);
    const CGSize size = pages.document->pageSize(index);
    // The rows are held within the page: ink from 10 to 100 grows to -6 to 116 and is cut to 0 to
    // 116 on a taller page.
    inked.push_back(CGRect{0, std::max<CGFloat>(0, ink.minY()), size.width,
                           std::min(size.height, ink.maxY()) - std::max<CGFloat>(0, ink.minY())});
    // The first page sets both edges; starting from the zeros would pin the left edge at 0
    // whenever the ink begins further in.
    left = index == 0 ? ink.minX() : std::min(left, ink.minX());
    right = index == 0 ? ink.maxX() : std::max(right, ink.maxX());
  }
  // This is the width in page points that fills the view. At a page width of 400, print 150 wide
  // is shown as 200 points, enlarged the full 2 times, while print 500 wide is shown whole at 0.8.
  const CGFloat shownWidth = std::max(pageWidth / kMostMagnified, right - left);
  CGFloat top = kPageGap;
  for (int index = 0; index < pages.document->pageCount(); ++index) {
    // Centers the region on the shared printed part: edges at 100 and 250 with 200 points shown
    // give 75 to 275. It is the same for every page, so columns line up down the document.
    const CGFloat middle = (left + right) / 2;
    const CGRect region{middle - shownWidth / 2, inked[index].minY(), shownWidth, inked[index].height()};
    // Uses the same scale as the width, since drawing would stretch the page if the two differed.
    const CGFloat height = region.height() * pageWidth / shownWidth;
    content.addSubview(
        std::make_shared<PDFPageView>(CGRect{{kPageGap, top}, {pageWidth, height}}, pages.document, index, region));
    top += height + kPageGap;
  }
  // The top already includes the gap after the last page, so it serves as the full height.
  content.setFrame({{0, 0}, {width, top}});
}

}  // namespace platform
