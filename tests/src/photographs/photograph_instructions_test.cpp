// The photograph instructions: the property list of the app's resources, the instruction page
// with its topics hidden behind it, the topic pages with Next, Previous and Skip, and the pager.
#include <gmock/gmock.h>

#include <cctype>
#include <functional>
#include <string>

#include "platform/foundation/coding/json_serialization.h"
#include "platform/foundation/coding/property_list_serialization.h"
#include "platform/ui/application.h"
#include "platform/ui/nib.h"
#include "platform/ui/rendering/text_drawing.h"
#include "src/photographs/fullnstruction_setup_view_controller.h"
#include "src/photographs/instruction_cells.h"
#include "src/photographs/instruction_setup_details_view_controller.h"
#include "src/photographs/instruction_setup_view_controller.h"
#include "src/photographs/instructions_setup_model.h"
#include "tests/src/photographs/photographs_screen_test.h"

namespace app {
namespace photographs_test {
namespace {

using platform::PropertyListSerialization;
using testing_support::ScriptedReply;

TEST(PropertyListSerialization, ReadsTheValueKindsAndRefusesWhatIsNoPropertyList) {
  const auto list = PropertyListSerialization::propertyList(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><array>
  <!-- a topic -->
  <dict><key>Title</key><string>&lt;b&gt;Light &amp; wall&lt;/b&gt;</string><key>Height</key><integer>320</integer>
    <key>Ratio</key><real>0.5</real><key>On</key><true/><key>Steps</key><array/><key>Empty</key><string/></dict>
</array></plist>)");
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, nlohmann::json::parse(R"([{"Title": "<b>Light & wall</b>", "Height": 320, "Ratio": 0.5,
                                            "On": true, "Steps": [], "Empty": ""}])"));
  for (const char* broken : {"", "<plist><array></plist>", "<plist><dict><string>x</string></dict></plist>",
                             "<plist><integer>1x</integer></plist>", "<plist><string>a &bogus; b</string></plist>",
                             "<plist><array/></plist> trailing"}) {
    EXPECT_FALSE(PropertyListSerialization::propertyList(std::string_view(broken))) << broken;
  }
  // The nesting bound every reader of structured text holds to.
  auto nested = [](std::size_t levels) {
    std::string text = "<plist>";
    for (std::size_t level = 0; level < levels; ++level) text += "<array>";
    for (std::size_t level = 0; level < levels; ++level) text += "</array>";
    return text + "</plist>";
  };
  EXPECT_TRUE(PropertyListSerialization::propertyList(nested(platform::JSONSerialization::maximumNesting)));
  EXPECT_FALSE(PropertyListSerialization::propertyList(nested(platform::JSONSerialization::maximumNesting + 1)));
}

class PhotographInstructionsTest : public PhotographsScreenTest {};

TEST_F(PhotographInstructionsTest, ThePageLoadsWithoutTheTokenAndShowsItsText) {
  SessionStore::setAccessToken("secret-token");
  backEnd.reply("GET", "qir/photographInstructions",
                ScriptedReply(200, "<h2>Before you start</h2><ul><li>Stand in even light.</li></ul>").typed("text/html"));
  auto screen = pushScreen<InstructionSetupViewController>("PhotosView", "InstructionSetupViewController");
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return !screen->instructionWebview->isLoading(); }));
  const auto request = screen->instructionWebview->lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->url, backEnd.server.baseURL() + "api/qir/photographInstructions");
  EXPECT_FALSE(request->headers.value("Authorization"));
  EXPECT_EQ(screen->instructionWebview->pageText(), "Before you start\n\u2022 Stand in even light.\n");
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
  EXPECT_TRUE(screen->instructionsTableView->isHidden()) << "the page is what the participant sees";
  EXPECT_FALSE(driver.tap("Getting ready")) << "the hidden topics take no touches";
  EXPECT_EQ(topScreen(), "InstructionSetupViewController");
  const platform::CGRect page = screen->instructionWebview->frame();
  EXPECT_GE(page.height(), screen->instructionWebview->scrollView()->contentSize().height) << "a short page shows whole";
  EXPECT_GE(page.minX(), 16);
  EXPECT_LE(page.maxX(), 390 - 16);
  EXPECT_EQ(screen->instructionsTableView->numberOfSections(), 4) << "the topics of the app's resources";

  tap("#videoInstructionsButton");
  EXPECT_EQ(platform::UIApplication::shared().openedURLs().size(), 1u);
  EXPECT_EQ(topScreen(), "InstructionSetupViewController");
}

TEST_F(PhotographInstructionsTest, AFailedLoadClearsTheIndicatorAndSaysSo) {
  backEnd.reply("GET", "qir/photographInstructions", ScriptedReply(200, "<p>cut short</p>").droppedAfter(3));
  auto screen = pushScreen<InstructionSetupViewController>("PhotosView", "InstructionSetupViewController");
  EXPECT_EQ(alertTitle(), "Please check network connection");
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
  EXPECT_TRUE(screen->instructionsTableView->isHidden());
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "InstructionSetupViewController");
}

// Every row of the topic table, as laid out, draws inside its own row, so none covers another.
void expectRowsKeepToThemselves(platform::UITableView& table, const std::string& when) {
  table.reloadData();
  table.layoutIfNeeded();
  const auto rows = table.indexPathsForVisibleRows();
  ASSERT_FALSE(rows.empty()) << when;
  std::function<void(const platform::UIView&, const platform::CGRect&, const std::string&)> inside =
      [&](const platform::UIView& view, const platform::CGRect& row, const std::string& where) {
        for (const auto& child : view.subviews()) {
          if (child->isHidden()) continue;
          const platform::CGRect drawn = child->convert(child->bounds(), &table);
          EXPECT_TRUE(drawn.isEmpty() || row.contains(drawn))
              << when << ", " << where << ": a view drawn at y " << drawn.minY() << " to " << drawn.maxY()
              << " outside its row " << row.minY() << " to " << row.maxY();
          inside(*child, row, where);
        }
      };
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const platform::CGRect row = table.rectForRow(rows[index]);
    if (index > 0) {
      EXPECT_GE(row.minY(), table.rectForRow(rows[index - 1]).maxY()) << when;
    }
    auto cell = table.cellForRow(rows[index]);
    ASSERT_TRUE(cell) << when;
    EXPECT_EQ(cell->frame(), row) << when;
    inside(*cell, row, "topic " + std::to_string(rows[index].section));
  }
}

TEST_F(PhotographInstructionsTest, TheTopicListUnfoldsOneTopicAtATime) {
  auto screen = pushScreen<InstructionSetupViewController>("PhotosView", "InstructionSetupViewController");
  auto model = screen->viewModel;
  auto shared = std::make_shared<platform::UITableView>(platform::CGRect{0, 0, 390, 640});
  auto& table = *shared;
  table.rowHeight = platform::UITableView::automaticDimension;
  table.registerNib(platform::UINib::named(SetupInstructionsTableViewCell::nibName),
                    SetupInstructionsTableViewCell::nibName);
  table.setDataSource(model);
  table.setDelegate(model);
  auto topic = [&](int section) {
    return std::dynamic_pointer_cast<SetupInstructionsTableViewCell>(
        model->cellForRowAt(table, platform::IndexPath{section, 0}));
  };
  EXPECT_EQ(topic(0)->arrowButton->actionCount(platform::UIControlEventTouchUpInside), 0u)
      << "no control of the screen unfolds a topic";
  expectRowsKeepToThemselves(table, "all folded");
  auto sender = std::make_shared<platform::UIView>();
  auto connect = [&](int section) {
    sender->setTag(section);
    model->connected(*sender);
  };
  for (int section = 0; section < 4; ++section) {
    connect(section);
    EXPECT_EQ(model->selectedSection, section);
    expectRowsKeepToThemselves(table, "topic " + std::to_string(section) + " unfolded");
  }
  connect(2);
  EXPECT_EQ(model->selectedSection, 2);
  EXPECT_EQ(model->heightForRowAt(table, {2, 0}), 170) << "its own Height";
  EXPECT_EQ(topic(2)->innerDescViewHeight(), 170);
  EXPECT_FALSE(topic(2)->innerDescView->isHidden());
  EXPECT_EQ(topic(2)->title->text(), "Head and neck") << "the title's markup is gone";
  connect(3);
  EXPECT_EQ(model->heightForRowAt(table, {3, 0}), 150) << "no Height";
  EXPECT_TRUE(topic(2)->innerDescView->isHidden());
  connect(3);
  EXPECT_EQ(model->selectedSection, -1);

  model->didSelectRowAt(table, platform::IndexPath{3, 0});
  settle();
  auto details = std::dynamic_pointer_cast<InstructionSetupDetailsViewController>(navigation->topViewController());
  ASSERT_TRUE(details);
  EXPECT_EQ(details->index, 3);
  EXPECT_EQ(model->selectedSection, -1) << "a row tap folds nothing";
}

// Each topic's description shows whole in its unfolded row, as the instructions' Heights are set.
TEST_F(PhotographInstructionsTest, EveryTopicDescriptionShowsWholeWhenUnfolded) {
  auto model = std::make_shared<InstructionsSetupModel>();
  model->loadInstructionData();
  platform::UITableView table(platform::CGRect{0, 0, 390, 640});
  table.registerNib(platform::UINib::named(SetupInstructionsTableViewCell::nibName),
                    SetupInstructionsTableViewCell::nibName);
  auto sender = std::make_shared<platform::UIView>();
  const int topics = model->numberOfSections(table);
  ASSERT_EQ(topics, 4);
  for (int section = 0; section < topics; ++section) {
    sender->setTag(section);
    model->connected(*sender);
    auto cell = std::dynamic_pointer_cast<SetupInstructionsTableViewCell>(
        model->cellForRowAt(table, platform::IndexPath{section, 0}));
    ASSERT_TRUE(cell);
    cell->setFrame(platform::CGRect{0, 0, 390, model->heightForRowAt(table, {section, 0})});
    cell->layoutSubviews();
    const auto& label = *cell->descriptionLabel;
    const auto layout = platform::labelLayout(label, label.bounds());
    std::string shown;
    for (const auto& line : layout.lines) {
      for (const auto& fragment : line.fragments) shown += fragment.text;
    }
    EXPECT_FALSE(shown.empty()) << "topic " << section;
    EXPECT_EQ(shown.find("\u2026"), std::string::npos) << "topic " << section << ": " << shown;
  }
}

TEST_F(PhotographInstructionsTest, TopicPagesMoveOnThroughTheTopicsAndCloseAtEitherEnd) {
  auto details = pushScreen<InstructionSetupDetailsViewController>(
      "PhotosView", "InstructionSetupDetailsViewController",
      [](InstructionSetupDetailsViewController& screen) { screen.index = 1; });
  auto model = details->viewModel;
  EXPECT_EQ(details->titleText->text(), "Full body photographs");
  EXPECT_TRUE(showsText("Standardize full body picture instructions: 4 photos"));
  tap("Next");
  EXPECT_EQ(model->selectedInner, 1);
  tap("Next");
  EXPECT_EQ(model->selectedOuter, 2);
  EXPECT_EQ(model->selectedInner, 0);
  EXPECT_EQ(details->titleText->text(), "Head and neck");
  tap("Previous");
  EXPECT_EQ(model->selectedOuter, 1);
  EXPECT_EQ(model->selectedInner, 0) << "the first page of the previous topic, not its last";
  tap("#skipButton");
  tap("#skipButton");
  EXPECT_EQ(model->selectedOuter, 3);
  tap("#skipButton");
  EXPECT_EQ(topScreen(), "HomeViewController") << "skip past the last topic closes the pages";

  auto first = pushScreen<InstructionSetupDetailsViewController>("PhotosView", "InstructionSetupDetailsViewController");
  tap("Previous");
  EXPECT_EQ(topScreen(), "HomeViewController");
}

TEST_F(PhotographInstructionsTest, StepRowsTakeTheirKindHeightAndStyle) {
  auto shared = std::make_shared<InstructionSetupDetailViewModel>();
  auto& model = *shared;
  auto rows = std::make_shared<InstructionPageRows>(shared);
  model.photosTaskArr = nlohmann::json::parse(R"([
    {"Steps": [[{"Type": "image", "Text": "x"}], [{"Type": "image"}, {"Type": "image"}]]},
    {"Steps": [[{"Type": "image", "ImgHeight": 210}], [{"Type": "text", "Text": "Word"}, {"Type": "image"}]]},
    {"Title": "no steps"}])");
  platform::UITableView table(platform::CGRect{0, 0, 390, 600});
  auto height = [&](int topic, int page, int row) {
    model.selectedOuter = topic;
    model.selectedInner = page;
    return rows->heightForRowAt(table, platform::IndexPath{0, row});
  };
  EXPECT_EQ(height(0, 0, 0), 330);
  EXPECT_EQ(height(0, 1, 1), 180);
  EXPECT_EQ(height(1, 0, 0), 210);
  EXPECT_EQ(height(1, 1, 1), 200);
  EXPECT_EQ(height(1, 1, 0), 48) << "a one-word text";
  EXPECT_EQ(height(1, 1, 5), 0) << "no step";
  int left = 0;
  model.moveBack = [&] { ++left; };
  model.selectedOuter = 2;
  model.selectedInner = 0;
  model.nextAction();
  EXPECT_EQ(left, 1) << "a last topic without pages leaves";
  EXPECT_EQ(rows->numberOfRowsInSection(table, 0), 0);
}

TEST_F(PhotographInstructionsTest, EveryTextStepOfTheInstructionsShowsWhole) {
  auto model = std::make_shared<InstructionSetupDetailViewModel>();
  model->loadInstructionData();
  ASSERT_TRUE(model->photosTaskArr);
  auto rows = std::make_shared<InstructionPageRows>(model);
  platform::UITableView table(platform::CGRect{0, 0, 390, 600});
  table.registerClass<InstructionTextTableViewCell>(InstructionTextTableViewCell::nibName);
  int texts = 0;
  for (std::size_t topic = 0; topic < model->photosTaskArr->size(); ++topic) {
    const auto pages = (*model->photosTaskArr)[topic].value("Steps", nlohmann::json::array());
    for (std::size_t page = 0; page < pages.size(); ++page) {
      model->selectedOuter = static_cast<int>(topic);
      model->selectedInner = static_cast<int>(page);
      for (int row = 0; row < rows->numberOfRowsInSection(table, 0); ++row) {
        auto cell = std::dynamic_pointer_cast<InstructionTextTableViewCell>(rows->cellForRowAt(table, {0, row}));
        if (!cell) continue;
        ++texts;
        // Every word the row holds is drawn inside it; only the blank line after them may fall away.
        auto words = [](std::string text) {
          std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
          return text;
        };
        std::string shown;
        for (const auto& line : platform::labelLayout(*cell->cellText, cell->cellText->bounds()).lines) {
          for (const auto& fragment : line.fragments) shown += fragment.text;
        }
        EXPECT_EQ(words(shown), words(cell->cellText->attributedText()->string()))
            << "topic " << topic << ", page " << page << ", row " << row;
        EXPECT_LE(cell->cellText->frame().maxY(), rows->heightForRowAt(table, {0, row}));
      }
    }
  }
  EXPECT_GT(texts, 5);
}

TEST_F(PhotographInstructionsTest, ThePagerStopsAtItsThirdPageAndNeverPastTheList) {
  auto pager = pushScreen<FullnstructionSetupViewController>("PhotosView", "FullnstructionSetupViewController");
  EXPECT_EQ(pager->titleLabel->text(), "<b>Getting ready</b>") << "the pager shows the title as written";
  EXPECT_EQ(pager->timeLabel->text(), "  Time: 2 minutes");
  for (int tapCount = 0; tapCount < 4; ++tapCount) tap("Next");
  EXPECT_EQ(pager->index, 2);
  for (int tapCount = 0; tapCount < 4; ++tapCount) tap("Previous");
  EXPECT_EQ(pager->index, 0);

  // A shorter list ends the pages at its own last topic.
  pager->viewModel->photosTaskArr = nlohmann::json::parse(R"([{"Title": "One"}, {"Title": "Two"}])");
  pager->index = 1;
  tap("#skipButton");
  EXPECT_EQ(pager->index, 1);
}

}  // namespace
}  // namespace photographs_test
}  // namespace app
