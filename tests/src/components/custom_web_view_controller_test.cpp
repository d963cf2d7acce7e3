#include "src/components/custom_web_view_controller.h"

#include <gtest/gtest.h>

#include "platform/foundation/run_loop.h"
#include "platform/net/reachability.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/packages/progress_hud.h"
#include "platform/ui/storyboard.h"
#include "src/components/component_scenes.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::WKNavigationActionPolicy;

class WebViewerTest : public platform::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    registerComponentScenes();
    owner = std::make_shared<platform::UIViewController>();
    show(owner);
  }
  void TearDown() override {
    platform::Reachability::shared().setReachable(true);
    UITest::TearDown();
  }
  // Opens the viewer as the side menu does.
  std::shared_ptr<CustomWebViewController> open(const std::string& url) {
    auto viewer = platform::UIStoryboard::named("Main")->instantiateViewController<CustomWebViewController>(
        "CustomWebViewController");
    viewer->url = url;
    viewer->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
    owner->present(viewer, true);
    platform::RunLoop::main().runUntilIdle();
    return viewer;
  }
  static bool loading(const CustomWebViewController& viewer) {
    auto hud = platform::ProgressHUD::hudFor(*viewer.viewIfLoaded());
    return hud && hud->label()->text() == "Loading";
  }

  std::shared_ptr<platform::UIViewController> owner;
};

TEST_F(WebViewerTest, LoadsOnlyHttpsOrThisMachineSaysWhyNotAndHandsMailToTheSystem) {
  struct Case { const char* url; bool loads; bool opened; bool refused; };
  const Case cases[] = {
      {"https://example.org/privacy", true, false, false},
      {"http://127.0.0.1:8750/documents/result.pdf", true, false, false},
      {"", false, false, false},
      {"http://example.org/plain", false, false, true},
      {"file:///etc/passwd", false, false, true},
      {"demo-lab-result.pdf", false, false, true},
      {"mailto:support@example.org", false, true, false},
  };
  for (const Case& c : cases) {
    platform::UIApplication::shared().reset();
    window->makeKeyAndVisible();
    auto viewer = open(c.url);
    ASSERT_TRUE(viewer) << c.url;
    EXPECT_EQ(viewer->webView->requests().size(), c.loads ? 1u : 0u) << c.url;
    if (c.loads) {
      EXPECT_EQ(viewer->webView->lastRequest()->url, c.url);
      EXPECT_EQ(viewer->webView->lastRequest()->timeoutInterval, 60);
    }
    EXPECT_EQ(platform::UIApplication::shared().openedURLs().size(), c.opened ? 1u : 0u) << c.url;
    EXPECT_FALSE(loading(*viewer)) << c.url;
    auto alert = std::dynamic_pointer_cast<platform::UIAlertController>(viewer->presentedViewController());
    EXPECT_EQ(alert ? alert->title() : "", c.refused ? "Document not available" : "") << c.url;
    if (alert) {
      alert->dismiss(false);
      platform::RunLoop::main().runUntilIdle();
    }
    viewer->doneButton->simulateTap();
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(owner->presentedViewController(), nullptr);
  }
}

TEST_F(WebViewerTest, NavigationPolicy) {
  auto viewer = open("https://example.org/terms");
  struct Case { const char* url; WKNavigationActionPolicy policy; bool opened; };
  const Case cases[] = {
      {"https://example.org/next", WKNavigationActionPolicy::allow, false},
      {"MailTo:someone@example.org", WKNavigationActionPolicy::cancel, true},
      {"www.example.org/no-scheme", WKNavigationActionPolicy::cancel, false},
      {"/relative", WKNavigationActionPolicy::cancel, false},
      {"http://example.org/plain", WKNavigationActionPolicy::cancel, false},
      {"http://localhost:8750/next", WKNavigationActionPolicy::allow, false},
  };
  for (const Case& c : cases) {
    const std::size_t openedBefore = platform::UIApplication::shared().openedURLs().size();
    EXPECT_EQ(viewer->webView->simulateLinkTap(c.url), c.policy) << c.url;
    EXPECT_EQ(platform::UIApplication::shared().openedURLs().size() - openedBefore, c.opened ? 1u : 0u) << c.url;
  }
  EXPECT_EQ(viewer->webView->lastRequest()->url, "http://localhost:8750/next");
  EXPECT_TRUE(viewer->webView->allowsBackForwardNavigationGestures);
}

TEST_F(WebViewerTest, LoadingIndicatorFollowsTheNavigationIncludingFailure) {
  auto viewer = open("https://example.org/page");
  viewer->webView->simulateStartProvisionalNavigation();
  EXPECT_TRUE(loading(*viewer));
  EXPECT_TRUE(loggedLineContaining("loading"));
  viewer->webView->simulateFinish();
  EXPECT_FALSE(loading(*viewer));
  viewer->webView->simulateStartProvisionalNavigation();
  viewer->webView->simulateFail(platform::URLError(platform::URLError::Code::notConnectedToInternet));
  EXPECT_FALSE(loading(*viewer));
  auto alert = std::dynamic_pointer_cast<platform::UIAlertController>(viewer->presentedViewController());
  ASSERT_TRUE(alert) << "a failed page says why it is empty";
  EXPECT_EQ(alert->title(), "The page could not be loaded");
  EXPECT_EQ(alert->message(), "The Internet connection appears to be offline.");
}

TEST_F(WebViewerTest, OfflineShowsTheRetryAlertAndLoadsNothing) {
  platform::Reachability::shared().setReachable(false);
  auto viewer = open("https://example.org/page");
  EXPECT_TRUE(viewer->webView->requests().empty());
  auto alert = std::dynamic_pointer_cast<platform::UIAlertController>(viewer->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Please check network connection.");
  ASSERT_EQ(alert->actions().size(), 1u);
  EXPECT_EQ(alert->actions()[0]->title(), "Retry");
}

TEST_F(WebViewerTest, EveryAppearanceLoadsAgain) {
  auto viewer = open("https://example.org/page");
  auto cover = std::make_shared<platform::UIViewController>();
  cover->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  viewer->present(cover, false);
  platform::RunLoop::main().runUntilIdle();
  cover->dismiss(false);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(viewer->webView->requests().size(), 2u);
}

}  // namespace
}  // namespace app
