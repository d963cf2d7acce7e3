/*
 * Loads pages into a web view from a scripted test server and checks what reaches the navigation
 * delegate, what text the page shows and which requests were sent. The fixture shows the web view
 * on a screen and gives it a delegate that writes its callbacks into a journal. open() clears the
 * journal, starts a load and runs the main loop until the last entry is a finish or a failure, so
 * a test can then compare the journal as a list. A small PDF is built in memory for the document
 * test.
 */
#include "platform/web/web_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/graphics/image.h"
#include "platform/ui/rendering/snapshot.h"
#include "platform/web/pdf_document.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/test_back_end.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::ScriptedReply;

class JournalDelegate : public WKNavigationDelegate {
 public:
  void didStartProvisionalNavigation(WKWebView&) override { journal.push_back("start"); }
  void didFinish(WKWebView&) override { journal.push_back("finish"); }
  void didFail(WKWebView&, const URLError& error) override {
    journal.push_back("fail " + error.localizedDescription());
  }
  // Answers before returning: mailto links are cancelled, everything else is allowed.
  void decidePolicyFor(WKWebView&, const WKNavigationAction& action, DecisionHandler handler) override {
    journal.push_back("decide " + action.request.url);
    handler(action.request.url.starts_with("mailto:") ? WKNavigationActionPolicy::cancel
                                                       : WKNavigationActionPolicy::allow);
  }
  // A cancelled navigation leaves its "decide" line as the last entry and so does not count as
  // ended; waiting for this after a cancel would be in vain.
  bool ended() const {
    return !journal.empty() && (journal.back() == "finish" || journal.back().starts_with("fail"));
  }
  std::vector<std::string> journal;
};

// A one-page PDF in the standard Helvetica, its cross-reference table counted out.
std::string onePagePDF(const std::string& line) {
  // The text goes into a PDF string between parentheses, so line must not hold a backslash or an
  // unbalanced parenthesis.
  const std::string stream = "BT /F1 24 Tf 72 700 Td (" + line + ") Tj ET";
  const std::vector<std::string> objects{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The cross-reference table needs each object's byte offset from the start of the file. The
    // header is 9 bytes, so the first offset is 9.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    const std::string number = std::to_string(offset);
    // Each table entry has to be exactly 20 bytes, which is why the offset is padded to ten digits
    // and a space stands before the newline: 9 becomes nine zeros and a 9.
    pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

class WebViewTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    screen->view()->addSubview(web);
    web->navigationDelegate = delegate;
    show(screen);
    // Lets work queued by showing the screen finish before a test starts a load.
    RunLoop::main().runUntilIdle();
  }
  // Loads the address and waits for the navigation to finish or fail.
  void open(const std::string& url) {
    // Without this a "finish" left by an earlier load would end the wait at once.
    delegate->journal.clear();
    web->load(URLRequest(url));
    // A failed ASSERT leaves only open(), so the calling test itself goes on.
    ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return delegate->ended(); })) << url;
  }
  // baseURL() supplies the slash, so the one that path has to begin with is dropped.
  std::string page(const std::string& path) const { return backEnd.baseURL() + path.substr(1); }

  testing_support::TestBackEnd backEnd;
  std::shared_ptr<UIViewController> screen = std::make_shared<UIViewController>();
  std::shared_ptr<WKWebView> web = std::make_shared<WKWebView>(CGRect{0, 0, 390, 600});
  std::shared_ptr<JournalDelegate> delegate = std::make_shared<JournalDelegate>();
  ScreenDriver driver;
};

TEST_F(WebViewTest, AnHtmlPageShowsItsHeadingsParagraphsAndBulletsAndScrolls) {
  std::string body = "<html><head><title>Hidden</title></head><body><h1>Terms of Use</h1><p>Read them.</p>"
                     "<ul><li>Voluntary</li><li>Leave at any time</li></ul><ol><li>One</li><li>Two</li></ol>";
  for (int i = 0; i < 40; ++i) body += "<p>More paragraph text to make the page long.</p>";
  backEnd.reply("GET", "/terms", ScriptedReply(200, body + "</body></html>").typed("text/html; charset=utf-8"));
  open(page("/terms"));
  EXPECT_EQ(delegate->journal, (std::vector<std::string>{"decide " + page("/terms"), "start", "finish"}));
  EXPECT_FALSE(web->isLoading());
  EXPECT_THAT(web->pageText(), HasSubstr("Terms of Use\nRead them.\n\u2022 Voluntary\n\u2022 Leave at any time\n1. One\n2. Two"));
  EXPECT_THAT(web->pageText(), Not(HasSubstr("Hidden")));
  const auto texts = driver.visibleTexts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("Terms of Use"); }));
  EXPECT_GT(web->scrollView()->contentSize().height, 600);
  EXPECT_EQ(web->scrollView()->frame(), web->bounds());
}

TEST_F(WebViewTest, ALinkAsksTheDelegateAndLoadsRelativeToThePage) {
  // The relative address is resolved against the page's folder: "second" on /pages/first leads to
  // /pages/second.
  backEnd.reply("GET", "/pages/first",
                ScriptedReply(200, "<p>See the <a href=\"second\">second page</a> or <a href=\"mailto:team@example.org\">"
                                   "write</a>.</p>")
                    .typed("text/html"));
  backEnd.reply("GET", "/pages/second", ScriptedReply(200, "<p>Second page here</p>").typed("text/html"));
  open(page("/pages/first"));
  delegate->journal.clear();
  const auto tapped = driver.tap("write");
  ASSERT_TRUE(tapped) << tapped.error();
  // The cancel gives no finish or failure to wait for, so the loop is drained instead, giving a
  // wrongly started load the chance to show in the journal.
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(delegate->journal, std::vector<std::string>{"decide mailto:team@example.org"});
  ASSERT_TRUE(driver.tap("second page"));
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return delegate->ended(); }));
  EXPECT_EQ(web->lastRequest()->url, page("/pages/second"));
  EXPECT_EQ(web->pageText(), "Second page here\n");
  EXPECT_EQ(web->requests().size(), 2u) << "a cancelled link starts nothing";
}

TEST_F(WebViewTest, APdfDocumentShowsItsPagesAndText) {
  backEnd.reply("GET", "/lab.pdf", ScriptedReply(200, onePagePDF("Lab report: IgE 120 kU/L")).typed("application/pdf"));
  open(page("/lab.pdf"));
  EXPECT_EQ(delegate->journal.back(), "finish");
  EXPECT_THAT(web->pageText(), HasSubstr("Lab report: IgE 120 kU/L"));
  auto shown = driver.find<PDFPageView>("Lab report: IgE 120 kU/L");
  ASSERT_TRUE(shown) << shown.error();
  EXPECT_LE((*shown)->frame().maxX(), web->bounds().width()) << "the page as wide as the view, no wider";

  // The line printed at 24 points, from its capitals' tops to its descenders (about 22 points), is
  // drawn at least that tall: the page's blank margins are left out, not the text made small.
  auto picture = snapshotImage(**shown);
  ASSERT_TRUE(picture && picture->cgImage());
  const auto& bitmap = *picture->cgImage();
  // Pixels per point, so that a height counted in bitmap rows can be compared with a size in
  // points.
  const double scale = static_cast<double>(bitmap.width()) / (*shown)->bounds().width();
  // Starts reversed: if no pixel is dark, top stays at the height and bottom at 0, and the check
  // after the loop fails.
  std::size_t top = bitmap.height(), bottom = 0;
  for (std::size_t y = 0; y < bitmap.height(); ++y) {
    for (std::size_t x = 0; x < bitmap.width(); ++x) {
      if (bitmap.pixel(x, y)[0] >= 100) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_LT(top, bottom) << "no text drawn";
  // Both end rows count, hence the + 1: rows 40 to 85 at a scale of 2 are 46 / 2 = 23 points.
  // Fitting the whole 612-point page into the 390-point view would shrink 22 points to about 14
  // and fail.
  EXPECT_GE(static_cast<double>(bottom - top + 1) / scale, 21.0) << "the text at its printed size at least";
}

TEST_F(WebViewTest, FailuresReachTheDelegateAndAnErrorPageIsStillAPage) {
  backEnd.reply("GET", "/missing", ScriptedReply(404, "<h1>Not Found</h1>").typed("text/html"));
  backEnd.reply("GET", "/broken.pdf", ScriptedReply(200, "%PDF-1.4 nothing more").typed("application/pdf"));
  backEnd.reply("GET", "/moved", ScriptedReply(302).header("Location", "http://10.9.9.9/terms"));
  open(page("/missing"));
  EXPECT_EQ(delegate->journal.back(), "finish");
  EXPECT_EQ(web->pageText(), "Not Found\n");

  struct Case {
    std::string url;
    std::string outcome;
  };
  const Case cases[] = {
      {"http://example.org/terms", "fail " + URLError(URLError::Code::appTransportSecurityRequiresSecureConnection)
                                                 .localizedDescription()},
      {"file:///etc/passwd", "fail unsupported URL"},
      {page("/broken.pdf"), "fail The server returned a bad response."},
      {page("/moved"), "fail " + URLError(URLError::Code::appTransportSecurityRequiresSecureConnection)
                                     .localizedDescription()},
      {"http://127.0.0.1:1/nothing-listens", "fail Could not connect to the server."},
  };
  for (const Case& c : cases) {
    open(c.url);
    // Even an address that is refused outright is put to the delegate and reported as started
    // before it fails.
    EXPECT_EQ(delegate->journal, (std::vector<std::string>{"decide " + c.url, "start", c.outcome})) << c.url;
    EXPECT_FALSE(web->isLoading()) << c.url;
  }
  // The three are the requests for /missing, /broken.pdf and /moved itself.
  EXPECT_EQ(backEnd.requests().size(), 3u) << "refused addresses send nothing";
}

TEST_F(WebViewTest, WithoutADelegateEveryNavigationStarts) {
  web->navigationDelegate.reset();
  backEnd.reply("GET", "/plain.txt", ScriptedReply(200, "Just text").typed("text/plain"));
  // open() cannot be used here: it waits on the journal, which stays empty without a delegate.
  web->load(URLRequest(page("/plain.txt")));
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return !web->isLoading(); }));
  EXPECT_EQ(web->pageText(), "Just text");
}

}  // namespace
}  // namespace platform
