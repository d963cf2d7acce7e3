#include "platform/foundation/locale.h"

#include "tests/support/app_test.h"

namespace {

using platform::Locale;

class LocaleTest : public testing_support::AppTest {};

TEST_F(LocaleTest, NamesItsPartsAndUpperCasesByItsRules) {
  Locale american("en_US");
  EXPECT_EQ(american.languageCode(), "en");
  EXPECT_EQ(american.regionCode(), "US");
  EXPECT_EQ(Locale("fr").regionCode(), "");
  EXPECT_TRUE(american.usesImperialUnits());
  EXPECT_FALSE(Locale("en_GB").usesImperialUnits());
  EXPECT_EQ(american.uppercased("email"), "EMAIL");
  EXPECT_EQ(Locale("tr_TR").uppercased("istanbul"), "İSTANBUL");
  EXPECT_EQ(Locale("de_DE").uppercased("straße"), "STRASSE");
}

}  // namespace
