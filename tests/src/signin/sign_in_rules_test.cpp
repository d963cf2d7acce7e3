#include <gtest/gtest.h>

#include "src/components/email_pattern.h"
#include "src/base/error_alert_title.h"
#include "src/signin/name_format.h"

namespace app {
namespace {

TEST(EmailPattern, AcceptsAndRefusesAsTheFormsExpect) {
  struct Case {
    const char* text;
    bool matches;
  };
  const Case cases[] = {
      {"ana@example.org", true},
      {"Ana.Smith+study@Example.ORG", true},
      {"ana@localhost", true},  // no top-level domain required
      {"ana@-example.org", false},
      {"ana smith@example.org", false},
      {" ana@example.org", false},
      {"ana@example.org ", false},
      {"ana", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(matchesEmailPattern(c.text), c.matches) << c.text;
}

TEST(ErrorAlertTitle, FirstListedWordsChooseTheTitle) {
  constexpr const char* lost = "Network connection was lost";
  constexpr const char* check = "Please check network connection";
  struct Case {
    ErrorTitleList list;
    const char* error;
    std::string title;
  };
  const Case cases[] = {
      {ErrorTitleList::signIn, "Your account is deactivated. Call us", "Your account is deactivated. Call us"},
      {ErrorTitleList::signIn, "The request timed out on the network.", lost},
      {ErrorTitleList::signIn, "JSON could not be serialized because of error", requestTakingLongerTitle},
      {ErrorTitleList::signIn, "The Internet connection appears to be offline.", check},
      {ErrorTitleList::signIn, "User Not Found", "User Not Found"},
      {ErrorTitleList::signIn, "Bad credentials", "Bad credentials"},
      {ErrorTitleList::signIn, "Your account is locked", requestTakingLongerTitle},
      {ErrorTitleList::network, "User not found", requestTakingLongerTitle},
      {ErrorTitleList::network, "network unreachable", check},
      {ErrorTitleList::signUp, "This EMAIL ADDRESS ALREADY exists", "This EMAIL ADDRESS ALREADY exists"},
      {ErrorTitleList::signUp, "Email already registered", "Email already registered"},
      {ErrorTitleList::signUp, "Invalid DOB", "Invalid DOB"},
      {ErrorTitleList::signUp, "The server sent a reply that could not be understood.", requestTakingLongerTitle},
  };
  for (const Case& c : cases) EXPECT_EQ(alertTitleForError(c.error, c.list), c.title) << c.error;
  EXPECT_EQ(alertTitleForError(std::nullopt, ErrorTitleList::signUp), requestTakingLongerTitle);
}

TEST(NameFormat, CapitalisesOnlyTheFirstLetter) {
  EXPECT_EQ(displayName("mary-jane", "o'neil"), "Mary-jane O'neil");
  EXPECT_EQ(displayName("", "smith"), " Smith");
  EXPECT_EQ(capitalizingFirstLetter("éva mcDonald"), "Éva mcDonald");
  EXPECT_EQ(characterCount("é12"), 3u);
}

}  // namespace
}  // namespace app
