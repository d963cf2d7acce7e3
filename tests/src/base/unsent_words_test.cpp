#include "src/base/unsent_words.h"

#include <gmock/gmock.h>

#include "tests/support/app_test.h"

namespace app {
namespace {

using UnsentWordsTest = testing_support::AppTest;

TEST_F(UnsentWordsTest, TheNoticeNamesTheThingByItsTitleWhenItHasOne) {
  struct Case {
    std::optional<std::string> title;
    bool inDoubt;
    const char* told;
  };
  const Case cases[] = {{"After lunch", false, "Your note 'After lunch' was not saved."},
                        {"  After lunch \n", false, "Your note 'After lunch' was not saved."},
                        {" \t", false, "Your note was not saved."},
                        {std::nullopt, false, "Your note was not saved."},
                        // A Submit went out and its reply never came: the back end may hold it.
                        {"After lunch", true, "Your note 'After lunch' may not have been saved."},
                        {std::nullopt, true, "Your note may not have been saved."}};
  for (const auto& each : cases) {
    EXPECT_EQ(notSavedNotice("note", each.title, each.inDoubt), each.told) << each.told;
  }
}

// Only the forms still alive tell, and only what they hold; a form gone takes its entry along.
TEST_F(UnsentWordsTest, OnlyLivingFormsHoldingWordsAreTold) {
  auto note = std::make_shared<std::optional<std::string>>("Your note 'After lunch' was not saved.");
  auto emptyTicket = std::make_shared<std::optional<std::string>>();
  auto appointment = std::make_shared<std::optional<std::string>>("Your appointment 'Skin check' was not saved.");
  for (const auto& form : {note, emptyTicket, appointment}) {
    std::weak_ptr<std::optional<std::string>> weak = form;
    UnsentWords::add(form, [weak] { return weak.lock() ? *weak.lock() : std::nullopt; });
  }
  EXPECT_THAT(UnsentWords::pending(), testing::ElementsAre("Your note 'After lunch' was not saved.",
                                                           "Your appointment 'Skin check' was not saved."));
  note.reset();
  *emptyTicket = "Your ticket 'Rash photo' was not saved.";
  EXPECT_THAT(UnsentWords::pending(), testing::ElementsAre("Your ticket 'Rash photo' was not saved.",
                                                           "Your appointment 'Skin check' was not saved."));
  emptyTicket.reset();
  appointment.reset();
  EXPECT_TRUE(UnsentWords::pending().empty());
}

}  // namespace
}  // namespace app
