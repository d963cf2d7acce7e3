#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/url_error.h"
#include "platform/net/url_request.h"
#include "platform/ui/view.h"

namespace platform {

class WKWebView;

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

// A web page view. Headless there is no engine: it records what it was asked to load, and tests
// fire the navigation events a page would cause through the `simulate...` members.
class WKWebView : public UIView {
 public:
  using UIView::UIView;

  void load(URLRequest request);
  // Every request loaded, oldest first; `lastRequest` is the one the view shows.
  const std::vector<URLRequest>& requests() const { return requests_; }
  std::optional<URLRequest> lastRequest() const;
  bool isLoading() const { return loading_; }

  std::weak_ptr<WKNavigationDelegate> navigationDelegate;
  bool allowsBackForwardNavigationGestures = false;

  void simulateStartProvisionalNavigation();
  void simulateFinish();
  void simulateFail(const URLError& error);
  // A link tapped on the page: asks the delegate and answers its decision, or none when the
  // handler was not called. An allowed link is loaded.
  std::optional<WKNavigationActionPolicy> simulateLinkTap(const std::string& url);

  std::optional<std::string> displayedText() const override;

 private:
  std::vector<URLRequest> requests_;
  bool loading_ = false;
};

}  // namespace platform
