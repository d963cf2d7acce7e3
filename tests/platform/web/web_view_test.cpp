#include "platform/web/web_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

class JournalDelegate : public WKNavigationDelegate {
 public:
  void didStartProvisionalNavigation(WKWebView&) override { journal.push_back("start"); }
  void didFinish(WKWebView&) override { journal.push_back("finish"); }
  void didFail(WKWebView&, const URLError& error) override {
    journal.push_back("fail " + error.localizedDescription());
  }
  void decidePolicyFor(WKWebView&, const WKNavigationAction& action, DecisionHandler handler) override {
    journal.push_back("decide " + action.request.url);
    if (answers) handler(policy);
  }
  std::vector<std::string> journal;
  WKNavigationActionPolicy policy = WKNavigationActionPolicy::allow;
  bool answers = true;
};

TEST(WebView, RecordsEveryLoadAndTheLastOne) {
  auto web = std::make_shared<WKWebView>();
  EXPECT_FALSE(web->lastRequest());
  web->load(URLRequest("https://a.example/one"));
  web->load(URLRequest("https://a.example/two"));
  ASSERT_EQ(web->requests().size(), 2u);
  EXPECT_EQ(web->lastRequest()->url, "https://a.example/two");
  EXPECT_TRUE(web->isLoading());
}

TEST(WebView, NavigationEventsReachTheDelegateWhileItLives) {
  auto web = std::make_shared<WKWebView>();
  auto delegate = std::make_shared<JournalDelegate>();
  web->navigationDelegate = delegate;
  web->simulateStartProvisionalNavigation();
  web->simulateFinish();
  EXPECT_FALSE(web->isLoading());
  web->simulateFail(URLError(URLError::Code::timedOut));
  EXPECT_EQ(delegate->journal,
            (std::vector<std::string>{"start", "finish", "fail The request timed out."}));
  delegate.reset();
  web->simulateFinish();  // a weak delegate that is gone is not called
}

TEST(WebView, LinkTapsLoadOnlyWhatTheDelegateAllows) {
  auto web = std::make_shared<WKWebView>();
  auto delegate = std::make_shared<JournalDelegate>();
  web->navigationDelegate = delegate;

  EXPECT_EQ(web->simulateLinkTap("https://a.example/x"), WKNavigationActionPolicy::allow);
  delegate->policy = WKNavigationActionPolicy::cancel;
  EXPECT_EQ(web->simulateLinkTap("mailto:a@b.c"), WKNavigationActionPolicy::cancel);
  delegate->answers = false;
  EXPECT_EQ(web->simulateLinkTap("https://a.example/y"), std::nullopt);

  ASSERT_EQ(web->requests().size(), 1u);
  EXPECT_EQ(web->requests()[0].url, "https://a.example/x");
  EXPECT_EQ(delegate->journal.size(), 3u);
}

TEST(WebView, WithoutDelegateLinksAreAllowed) {
  auto web = std::make_shared<WKWebView>();
  EXPECT_EQ(web->simulateLinkTap("https://a.example/"), WKNavigationActionPolicy::allow);
  EXPECT_EQ(web->displayedText(), "https://a.example/");
}

}  // namespace
}  // namespace platform
