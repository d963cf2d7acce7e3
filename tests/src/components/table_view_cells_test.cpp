/*
 * Loads the question and data cells from their nibs by identifier and checks that outlets, font,
 * colour and reuse identifier come out set.
 */
#include <gtest/gtest.h>

#include "platform/ui/nib.h"
#include "src/base/palette.h"
#include "src/components/component_scenes.h"
#include "src/components/data_table_view_cell.h"
#include "src/components/ques_table_view_cell.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

class TableViewCellsTest : public platform::UITest {
 protected:
  void SetUp() override {
    // The base set-up runs first, then the component scenes are registered, before any test looks
    // up a nib by name.
    UITest::SetUp();
    registerComponentScenes();
  }
};

TEST_F(TableViewCellsTest, QuestionCellFromItsNibUsesRobotoTwentyInNavy) {
  auto cell = platform::UINib::named(QuesTableViewCell::identifier)->instantiate<QuesTableViewCell>();
  ASSERT_TRUE(cell);
  // The outlet is a weak pointer, so it is locked before use; the cell must stay alive to keep its
  // label.
  auto label = cell->questLbl.lock();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->font().fontName(), "Roboto-Regular");
  EXPECT_EQ(label->font().pointSize(), 20);
  EXPECT_EQ(label->textColor(), appNavy());
  EXPECT_EQ(cell->reuseIdentifier(), "QuesTableViewCell");
}

TEST_F(TableViewCellsTest, DataCellFromItsNibHasItsOutlets) {
  auto cell = platform::UINib::named(DataTableViewCell::identifier)->instantiate<DataTableViewCell>();
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->mBgView && cell->mImage && cell->mText);
  EXPECT_EQ(cell->reuseIdentifier(), "DataTableViewCell");
}

}  // namespace
}  // namespace app
