#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/net/http_reply.h"
#include "platform/net/url_error.h"
#include "platform/net/url_request.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text/attributed_string.h"
#include "platform/ui/view.h"

namespace platform {

class WKWebView;
class PDFDocument;

struct WKNavigationAction {
  URLRequest request;
};

enum class WKNavigationActionPolicy { cancel, allow };

// Optional members answer as the platform does when a delegate leaves them out.
class WKNavigationDelegate {
 public:
  using DecisionHandler = std::function<void(WKNavigationActionPolicy)>;

  virtual ~WKNavigationDelegate() = default;
  virtual void didStartProvisionalNavigation(WKWebView& /*webView*/) {}
  virtual void didFinish(WKWebView& /*webView*/) {}
  virtual void didFail(WKWebView& /*webView*/, const URLError& /*error*/) {}
  virtual void decidePolicyFor(WKWebView& /*webView*/, const WKNavigationAction& /*action*/,
                               DecisionHandler decisionHandler) {
    decisionHandler(WKNavigationActionPolicy::allow);
  }
};

// A web page view with a small engine of its own. Every navigation, loaded or a tapped link, is
// first put to the delegate's policy; an allowed one starts, fetches the page through the HTTP
// client and finishes or fails on a later turn of the main loop. Pages come over https, or over
// plain http from this machine only; any other address fails with the platform's
// secure-connection error, another scheme as unsupported. It shows HTML (headings, paragraphs,
// lists, links a user can tap), plain text, pictures and PDF documents, scrolling when they are
// taller than the view. A reply with an error status is a page like any other, as on the phone.
class WKWebView : public UIView {
 public:
  using UIView::UIView;
  ~WKWebView() override;

  void load(URLRequest request);
  // Every request the view started, oldest first; `lastRequest` is the one it shows or loads.
  const std::vector<URLRequest>& requests() const { return requests_; }
  std::optional<URLRequest> lastRequest() const;
  bool isLoading() const { return loading_; }
  // The text of the page shown; empty while none is.
  const std::string& pageText() const { return pageText_; }
  std::shared_ptr<UIScrollView> scrollView();

  std::weak_ptr<WKNavigationDelegate> navigationDelegate;
  bool allowsBackForwardNavigationGestures = false;

  // A link of the page: the delegate decides, an allowed one is loaded. Relative addresses count
  // from the page's own.
  void followLink(const std::string& href);

  void layoutSubviews() override;

 private:
  struct HTMLPage {
    NSAttributedString text;
  };
  struct PDFPages {
    std::shared_ptr<PDFDocument> document;
  };
  struct ImagePage {
    std::shared_ptr<UIImage> picture;
  };
  using Page = std::variant<std::monostate, HTMLPage, PDFPages, ImagePage>;

  void navigate(URLRequest request);
  void start(URLRequest request);
  void show(const HTTPReply& reply);
  void finish();
  void fail(const URLError& error);
  // Lays the page out again at the view's width.
  void layOutPage();
  void layOutHTML(const HTMLPage& page, UIView& content, CGFloat width);
  void layOutPDF(const PDFPages& pages, UIView& content, CGFloat width);

  std::vector<URLRequest> requests_;
  std::string pageURL_;
  bool loading_ = false;
  unsigned generation_ = 0;
  Page page_;
  std::string pageText_;
  std::shared_ptr<UIScrollView> scrollView_;
  CGFloat laidOutWidth_ = -1;
};

}  // namespace platform
