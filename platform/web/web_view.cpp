#include "platform/web/web_view.h"

namespace platform {

void WKWebView::load(URLRequest request) {
  requests_.push_back(std::move(request));
  loading_ = true;
}

std::optional<URLRequest> WKWebView::lastRequest() const {
  if (requests_.empty()) return std::nullopt;
  return requests_.back();
}

void WKWebView::simulateStartProvisionalNavigation() {
  loading_ = true;
  auto self = sharedAs<WKWebView>();
  if (auto delegate = navigationDelegate.lock()) delegate->didStartProvisionalNavigation(*this);
}

void WKWebView::simulateFinish() {
  loading_ = false;
  auto self = sharedAs<WKWebView>();
  if (auto delegate = navigationDelegate.lock()) delegate->didFinish(*this);
}

void WKWebView::simulateFail(const URLError& error) {
  loading_ = false;
  auto self = sharedAs<WKWebView>();
  if (auto delegate = navigationDelegate.lock()) delegate->didFail(*this, error);
}

std::optional<WKNavigationActionPolicy> WKWebView::simulateLinkTap(const std::string& url) {
  auto self = sharedAs<WKWebView>();
  auto decision = std::make_shared<std::optional<WKNavigationActionPolicy>>();
  WKNavigationAction action{URLRequest(url)};
  if (auto delegate = navigationDelegate.lock()) {
    delegate->decidePolicyFor(*this, action,
                              [decision](WKNavigationActionPolicy policy) { *decision = policy; });
  } else {
    *decision = WKNavigationActionPolicy::allow;
  }
  if (*decision == WKNavigationActionPolicy::allow) load(action.request);
  return *decision;
}

std::optional<std::string> WKWebView::displayedText() const {
  if (requests_.empty()) return std::nullopt;
  return requests_.back().url;
}

}  // namespace platform
