// The keys of photographs of a view that holds one picture: a newer photograph of the view takes
// the place of the earlier ones, so an earlier one chosen again is a new act with a key of its own.
#include <gtest/gtest.h>

#include "src/network/idempotency_key.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

class PhotographKeysTest : public testing_support::AppTest {};

TEST_F(PhotographKeysTest, ANewerPhotographOfAViewLetsTheEarlierOnesKeysGo) {
  const auto keyOf = [](const char* view, const char* photo) {
    return heldViewPhotographKey("SavePartImage", view, photo)->key();
  };
  const std::string fifth = keyOf("Back", "photograph 5");
  EXPECT_EQ(keyOf("Back", "photograph 5"), fifth) << "the same photograph again, after its reply was lost";
  const std::string otherPart = keyOf("Arms", "photograph 5");
  const std::string sixth = keyOf("Back", "photograph 6");
  EXPECT_NE(sixth, fifth);

  const std::string fifthAgain = keyOf("Back", "photograph 5");
  EXPECT_NE(fifthAgain, fifth) << "chosen again after another took the view, it is a new act";
  EXPECT_NE(fifthAgain, sixth);
  EXPECT_NE(keyOf("Back", "photograph 6"), sixth) << "and the sixth, replaced in turn, lets its key go too";
  EXPECT_EQ(keyOf("Arms", "photograph 5"), otherPart) << "another part keeps its own";
  EXPECT_EQ(photographKey("SavePartImage", "Back", "photograph 7")->key(),
            photographKey("SavePartImage", "Back", "photograph 7")->key())
      << "an area that holds many photographs keeps each one's key";
}

}  // namespace
}  // namespace app
