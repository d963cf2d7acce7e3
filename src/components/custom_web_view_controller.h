#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/view_controller.h"
#include "platform/web/web_view.h"
#include "src/base/unsent_words.h"

namespace app {

// One web page full screen with a Done button; the scene "CustomWebViewController" of "Main".
// Web pages load (the web view takes plain http from this machine only); mailto links go to the
// system's mail handler.
class CustomWebViewController : public platform::UIViewController, public platform::WKNavigationDelegate,
                                public HoldsNoParticipantWords {
 public:
  static constexpr const char* storyboardName = "Main";
  static constexpr const char* identifier = "CustomWebViewController";

  // The address to show; the opener sets it before presenting.
  std::optional<std::string> url;
  std::shared_ptr<platform::WKWebView> webView;
  std::shared_ptr<platform::UIButton> doneButton;

  void loadView() override;
  void viewDidAppear(bool animated) override;
  void doneAction();

  void didStartProvisionalNavigation(platform::WKWebView& webView) override;
  void didFinish(platform::WKWebView& webView) override;
  void didFail(platform::WKWebView& webView, const platform::URLError& error) override;
  void decidePolicyFor(platform::WKWebView& webView, const platform::WKNavigationAction& action,
                       DecisionHandler decisionHandler) override;

 private:
  void loadPage();
};

}  // namespace app
