#include "src/components/custom_web_view_controller.h"

#include <gtest/gtest.h>

#include "platform/foundation/run_loop.h"
#include "platform/net/reachability.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/packages/progress_hud.h"
#include "platform/ui/storyboard.h"
#include "src/components/component_scenes.h"
#include "platform/ui/driver/screen_driver.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/test_back_end.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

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
  testing_support::TestBackEnd backEnd;
  platform::ScreenDriver driver;
};

TEST_F(WebViewerTest, LoadsOnlyHttpsOrThisMachineSaysWhyNotAndHandsMailToTheSystem) {
  backEnd.reply("GET", "/privacy", ScriptedReply(200, "<h1>Privacy Policy</h1><p>Kept here.</p>").typed("text/html"));
  struct Case {
    std::string url;
    bool loads;
    bool opened;
    bool refused;
    std::string shows;
  };
  const Case cases[] = {
      {backEnd.baseURL() + "privacy", true, false, false, "Privacy Policy\nKept here.\n"},
      {"", false, false, false, ""},
      {"http://example.org/plain", false, false, true, ""},
      {"file:///etc/passwd", false, false, true, ""},
      {"demo-lab-result.pdf", false, false, true, ""},
      {"mailto:support@example.org", false, true, false, ""},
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
      ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return !viewer->webView->isLoading(); })) << c.url;
    }
    EXPECT_EQ(viewer->webView->pageText(), c.shows) << c.url;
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
  EXPECT_EQ(backEnd.requests().size(), 1u);
}

TEST_F(WebViewerTest, TappedLinksFollowThePolicy) {
  backEnd.reply("GET", "/terms",
                ScriptedReply(200, "<p><a href=\"/next\">Next</a> <a href=\"MailTo:someone@example.org\">Mail us</a> "
                                   "<a href=\"ftp://example.org/file\">Old files</a></p>")
                    .typed("text/html"));
  backEnd.reply("GET", "/next", ScriptedReply(200, "<p>The next page</p>").typed("text/html"));
  auto viewer = open(backEnd.baseURL() + "terms");
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return viewer->webView->pageText().starts_with("Next"); }));
  for (const char* link : {"Mail us", "Old files"}) {
    ASSERT_TRUE(driver.tap(link)) << link;
    platform::RunLoop::main().runUntilIdle();
  }
  EXPECT_EQ(platform::UIApplication::shared().openedURLs().size(), 1u) << "mail goes to the system";
  EXPECT_EQ(viewer->webView->requests().size(), 1u) << "neither starts a navigation";
  ASSERT_TRUE(driver.tap("Next"));
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return viewer->webView->pageText() == "The next page\n"; }));
  EXPECT_EQ(viewer->webView->lastRequest()->url, backEnd.baseURL() + "next");
  EXPECT_TRUE(viewer->webView->allowsBackForwardNavigationGestures);
}

TEST_F(WebViewerTest, LoadingIndicatorFollowsTheNavigationIncludingFailure) {
  backEnd.reply("GET", "/slow", ScriptedReply(200, "<p>At last</p>").typed("text/html").delayedBy(0.3));
  backEnd.reply("GET", "/cut", ScriptedReply(200, "<p>Cut short</p>").typed("text/html").droppedAfter(3));
  auto viewer = open(backEnd.baseURL() + "slow");
  EXPECT_TRUE(loading(*viewer));
  EXPECT_TRUE(loggedLineContaining("loading"));
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return !viewer->webView->isLoading(); }));
  EXPECT_FALSE(loading(*viewer));
  viewer->doneButton->simulateTap();
  platform::RunLoop::main().runUntilIdle();

  viewer = open(backEnd.baseURL() + "cut");
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return !viewer->webView->isLoading(); }));
  EXPECT_FALSE(loading(*viewer));
  EXPECT_EQ(viewer->webView->pageText(), "");
  auto alert = std::dynamic_pointer_cast<platform::UIAlertController>(viewer->presentedViewController());
  ASSERT_TRUE(alert) << "a failed page says why it is empty";
  EXPECT_EQ(alert->title(), "The page could not be loaded");
}

TEST_F(WebViewerTest, OfflineShowsTheRetryAlertAndLoadsNothing) {
  platform::Reachability::shared().setReachable(false);
  auto viewer = open(backEnd.baseURL() + "page");
  EXPECT_TRUE(viewer->webView->requests().empty());
  auto alert = std::dynamic_pointer_cast<platform::UIAlertController>(viewer->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Please check network connection.");
  ASSERT_EQ(alert->actions().size(), 1u);
  EXPECT_EQ(alert->actions()[0]->title(), "Retry");
}

TEST_F(WebViewerTest, EveryAppearanceLoadsAgain) {
  auto viewer = open(backEnd.baseURL() + "page");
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
