// The document picker and the growing text input.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/document_picker_view_controller.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/growing_text_view.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

// Keeps the urls of each report as an entry of its own, so a test can tell how often the picker
// reported from how many files one report named.
class PickerRecorder : public UIDocumentPickerDelegate {
 public:
  void didPickDocumentsAt(UIDocumentPickerViewController&, const std::vector<std::string>& urls) override {
    picked.push_back(urls);
  }
  void documentPickerWasCancelled(UIDocumentPickerViewController&) override { ++cancels; }
  std::vector<std::vector<std::string>> picked;
  int cancels = 0;
};

// Logs the heights in the order they are reported, so the last entry is the newest, and counts
// text changes apart from them.
class HeightRecorder : public GrowingTextViewDelegate {
 public:
  void growingTextViewDidChangeHeight(GrowingTextView&, CGFloat height) override { heights.push_back(height); }
  void textViewDidChange(UITextView&) override { ++changes; }
  std::vector<CGFloat> heights;
  int changes = 0;
};

class PickersAndInputsTest : public UITest {
 protected:
  void TearDown() override {
    // The offered files are reset through a static call, not on a picker, so a test's choice would
    // otherwise outlive its picker and reach the next test.
    UIDocumentPickerViewController::resetOfferedFiles();
    UITest::TearDown();
  }
};

TEST_F(PickersAndInputsTest, ThePickerSkipsWhatItCannotReadOrACopyBeingWrittenAndSurvivesAFileForAFolder) {
  const auto documents = AppFolders::documents();
  std::ofstream(documents / "lab report.pdf") << "%PDF";
  // The first link points to itself and can never be resolved; the second names a file that does
  // not exist. Asking the file system about either fails, and the listing has to go on to the
  // files after it.
  std::filesystem::create_symlink(documents / "loop", documents / "loop");
  std::filesystem::create_symlink(documents / "gone.pdf", documents / "dangling.pdf");
  // A copy a cut-short write left: not a document.
  std::ofstream(documents / ".Walk.m4a.partial-Ab3xZ9") << "recorded";
  // Named like an earlier version's copies, but documents all the same.
  for (const char* name : {"Dr.Morgan", "notes.backup", "Visit 2.Report", "visit.m4a.Morgan"}) {
    std::ofstream(documents / name) << "notes";
  }
  // The vectors are compared in order, so this also fixes the sorting: by character code, with
  // capitals first, which puts "Visit 2.Report" before "lab report.pdf".
  EXPECT_EQ(UIDocumentPickerViewController::offeredFiles(),
            (std::vector<std::filesystem::path>{documents / "Dr.Morgan", documents / "Visit 2.Report",
                                                documents / "lab report.pdf", documents / "notes.backup",
                                                documents / "visit.m4a.Morgan"}));

  // The path was fetched before the folder goes, so the stream below creates a plain file at that
  // very place. Listing it as a folder fails, and the answer must be an empty list, not an
  // exception.
  std::filesystem::remove_all(documents);
  std::ofstream(documents) << "a file where the folder should be";
  EXPECT_TRUE(UIDocumentPickerViewController::offeredFiles().empty());
}

TEST_F(PickersAndInputsTest, ThePickerOffersTheDocumentsFolderAndDismissesBeforeItReports) {
  std::ofstream(AppFolders::documents() / "lab report.pdf") << "%PDF";
  auto host = std::make_shared<UIViewController>();
  show(host);
  auto recorder = std::make_shared<PickerRecorder>();
  auto picker = std::make_shared<UIDocumentPickerViewController>(std::vector<std::string>{"public.item"}, true);
  // The tap below looks the file up by its full name, extension included.
  picker->shouldShowFileExtension = true;
  picker->delegate = recorder;
  host->present(picker, false);
  RunLoop::main().runUntilIdle();

  ScreenDriver driver;
  // The second tap runs only if the first failed: gtest evaluates a streamed message in the
  // failing branch alone.
  ASSERT_TRUE(driver.tap("lab report.pdf")) << driver.tap("lab report.pdf").error();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(host->presentedViewController(), nullptr);
  ASSERT_EQ(recorder->picked.size(), 1u);
  ASSERT_EQ(recorder->picked[0].size(), 1u);
  const std::string url = recorder->picked[0][0];
  EXPECT_EQ(url.rfind("file://", 0), 0u);
  // The space must arrive percent-encoded, as a file URL demands. Only the end of the path is
  // looked for, since the folder before it depends on the test's data folder.
  EXPECT_NE(url.find("/lab%20report.pdf"), std::string::npos) << url;

  // The same picker and recorder go round again, so the counts below add to those of the first
  // pick.
  host->present(picker, false);
  RunLoop::main().runUntilIdle();
  picker->simulateCancel();
  EXPECT_EQ(recorder->cancels, 1);
  picker->simulatePick({"/a", "/b"});
  EXPECT_EQ(recorder->picked.back().size(), 1u) << "one file unless several are allowed";
}

TEST_F(PickersAndInputsTest, TheInputGrowsUpwardsWithItsTextUpToItsLimitAndShowsThePlaceholderWhenEmpty) {
  // The bottom edge starts at 100 + 40 = 140, the value that must hold while the input grows.
  auto input = GrowingTextView::make(CGRect{0, 100, 200, 40});
  input->maxHeight = 100;
  auto recorder = std::make_shared<HeightRecorder>();
  input->setDelegate(recorder);
  input->setPlaceholder("Type a message");
  EXPECT_FALSE(input->placeholderLabel()->isHidden());

  input->textView()->simulateTyping("one");
  EXPECT_TRUE(input->placeholderLabel()->isHidden());
  // One change per typed character: "one" makes three.
  EXPECT_EQ(recorder->changes, 3) << "the text view's calls reach the delegate";
  EXPECT_EQ(input->frame().height(), 40);

  input->setText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
  EXPECT_EQ(input->frame().height(), 100);
  // At the limit of 100 the top has moved from 100 up to 40, since 140 - 100 = 40.
  EXPECT_EQ(input->frame().maxY(), 140) << "the bottom edge stays";
  EXPECT_TRUE(input->textView()->isScrollEnabled);
  ASSERT_FALSE(recorder->heights.empty());
  EXPECT_EQ(recorder->heights.back(), 100);

  input->setText("");
  // Clearing the text brings back the starting height, not just something below the limit.
  EXPECT_EQ(input->frame().height(), 40);
  EXPECT_FALSE(input->placeholderLabel()->isHidden());
}

}  // namespace
}  // namespace platform
