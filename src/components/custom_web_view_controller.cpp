/*
 * Shows one web page under a Done button. The view is built in code, and the page is requested
 * when the screen appears, provided the network is reachable and an address is set. From then on
 * the web view reports back through the delegate methods: each navigation is first allowed or
 * cancelled by its address, and the loader goes up at its start and comes down when it finishes or
 * fails.
 */
#include "src/components/custom_web_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/reachability.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/components/url_scheme.h"
#include "src/network/base_url.h"

namespace app {

void CustomWebViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(platform::UIScreen::main().bounds());
  root->setBackgroundColor(platform::UIColor::white());
  const platform::CGRect bounds = root->bounds();
  const platform::CGFloat top = platform::UIScreen::main().safeAreaInsets().top;
  constexpr platform::CGFloat barHeight = 44;

  doneButton = std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::system);
  doneButton->setTitle("Done", platform::UIControlStateNormal);
  doneButton->setFrame({{bounds.size.width - 80, top}, {72, barHeight}});
  doneButton->setAccessibilityIdentifier("web_done");
  // The controller owns the button, so a strong reference in the button's action would keep both
  // alive.
  std::weak_ptr<CustomWebViewController> weak = sharedAs<CustomWebViewController>();
  doneButton->addTarget(this, [weak](platform::UIControl&) {
    if (auto self = weak.lock()) self->doneAction();
  }, platform::UIControlEventTouchUpInside);

  // Starts below the inset and the bar and loses the same height: an inset of 20 puts it at 64, 64
  // shorter than the screen.
  webView = std::make_shared<platform::WKWebView>(
      platform::CGRect{{0, top + barHeight}, {bounds.size.width, bounds.size.height - top - barHeight}});
  webView->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                               platform::UIViewAutoresizingFlexibleHeight);
  webView->setAccessibilityIdentifier("web_view");

  root->addSubview(webView);
  root->addSubview(doneButton);
  setView(root);
}

void CustomWebViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  // Runs at each appearance, so coming back to this screen requests the page again.
  loadPage();
}

void CustomWebViewController::loadPage() {
  if (!platform::Reachability::shared().isReachable()) {
    std::weak_ptr<CustomWebViewController> weak = sharedAs<CustomWebViewController>();
    // Posted so that the alert comes up after the current appearance call has returned; the
    // controller may be gone by then, hence the weak reference.
    platform::RunLoop::main().post([weak] {
      auto self = weak.lock();
      if (!self) return;
      hideLoader(self->view());
      showAlert("Please check network connection.", "", "Retry");
    });
    return;
  }
  if (!url || url->empty() || !webView) return;

  const auto scheme = urlScheme(*url);
  webView->allowsBackForwardNavigationGestures = true;
  // Set before the load, so that the first request also passes through the policy check and its
  // start is reported.
  webView->navigationDelegate = std::static_pointer_cast<platform::WKNavigationDelegate>(
      sharedAs<CustomWebViewController>());
  if (scheme == "mailto") {
    // A mail address is handed to the system and nothing is loaded here, so the web view stays
    // empty.
    platform::UIApplication::shared().open(*url);
  } else if (isOpenableAddress(*url)) {
    platform::URLRequest request(*url);
    request.timeoutInterval = 60;
    webView->load(request);
  } else {
    // Plain http beyond this machine, files and other schemes never open in the app; the
    // participant is told rather than left before an empty page.
    platform::Log::warning("Web page not loaded: not an address the app opens");
    showAlert("Document not available", "This document has no address the app can open.", "OK");
  }
}

void CustomWebViewController::doneAction() { dismiss(true); }

void CustomWebViewController::didStartProvisionalNavigation(platform::WKWebView&) {
  showLoader(view());
  platform::Log::info("loading");
}

void CustomWebViewController::didFinish(platform::WKWebView&) {
  hideLoader(view());
  platform::Log::info("loaded");
}

void CustomWebViewController::didFail(platform::WKWebView&, const platform::URLError& error) {
  // Otherwise "Loading" would stay over the page until Done, with no word of why it is empty.
  hideLoader(view());
  platform::Log::info("load failed");
  // A page already closed says nothing: its alert would come up over whatever screen is left.
  if (!view()->window()) return;
  showAlert("The page could not be loaded", error.localizedDescription(), "OK");
}

void CustomWebViewController::decidePolicyFor(platform::WKWebView&, const platform::WKNavigationAction& action,
                                              DecisionHandler decisionHandler) {
  platform::Log::info("loading");
  const auto scheme = urlScheme(action.request.url);
  if (scheme == "mailto") {
    platform::UIApplication::shared().open(action.request.url);
    // The handler has to be called exactly once on each path. Cancelling leaves the current page
    // in place while the mail address opens outside.
    decisionHandler(platform::WKNavigationActionPolicy::cancel);
    return;
  }
  // Links and redirects meet the same address test as the first page, but a refused one is dropped
  // without an alert.
  decisionHandler(isOpenableAddress(action.request.url) ? platform::WKNavigationActionPolicy::allow
                                                         : platform::WKNavigationActionPolicy::cancel);
}

}  // namespace app
