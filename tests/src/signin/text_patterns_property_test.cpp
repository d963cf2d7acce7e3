// The e-mail and password checks over many texts: on texts short enough for a backtracking
// pattern engine they agree with the patterns the forms were written against; long and hostile
// texts are answered in one pass, never by exhausting the stack.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "src/account/profile_form_rules.h"
#include "src/components/email_pattern.h"
#include "src/components/password_pattern.h"
#include "src/signin/sign_up_form_rules.h"

namespace app {
namespace {

bool emailByRegex(const std::string& text) {
  static const std::regex pattern(
      R"(^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?(?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*$)",
      std::regex::ECMAScript | std::regex::icase);
  return std::regex_match(text, pattern);
}

bool passwordByRegex(const std::string& text) {
  static const std::regex pattern(R"(^(?=.*[a-z])(?=.*[A-Z])(?=.*\d)(?=.*[$@!%*?&#])[A-Za-z\dd$@$!%*?&#]{8,}$)");
  return std::regex_match(text, pattern);
}

// Random texts over `alphabet`, of up to `longest` characters, from a fixed seed.
std::vector<std::string> randomTexts(const std::string& alphabet, std::size_t longest, int count) {
  std::mt19937 random(20261212);
  std::uniform_int_distribution<std::size_t> length(0, longest), pick(0, alphabet.size() - 1);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    std::string text;
    for (std::size_t n = length(random); n > 0; --n) text += alphabet[pick(random)];
    texts.push_back(text);
  }
  return texts;
}

TEST(TextPatterns, AgreeWithTheFormsPatternsOnShortTexts) {
  // Letters of every class, the separators, blanks, a line break and a non-ASCII byte.
  for (const auto& text : randomTexts("aZ09.-@_+!~ \n\xC3", 24, 20000)) {
    EXPECT_EQ(matchesEmailPattern(text), emailByRegex(text)) << text;
  }
  for (const auto& text : randomTexts("aZ9#$d .\n\xC3", 14, 20000)) {
    EXPECT_EQ(matchesPasswordPattern(text), passwordByRegex(text)) << text;
  }
  // Labels at and over their longest.
  for (std::size_t size : {62u, 63u, 64u}) {
    const std::string text = "ana@" + std::string(size, 'b') + ".org";
    EXPECT_EQ(matchesEmailPattern(text), emailByRegex(text)) << size;
  }
}

TEST(TextPatterns, LongAndHostileTextsAreAnsweredWithoutExhaustingTheStack) {
  const std::string many(25000, 'a');
  std::string dots = "ana@";
  while (dots.size() < 25000) dots += "b.";
  std::string kinds;
  while (kinds.size() < 25000) kinds += "Aa1#";
  const std::string hostile[] = {many, many + "@example.org", dots, dots + "-", kinds, kinds + " ", "@" + many};
  for (const auto& text : hostile) {
    EXPECT_FALSE(matchesEmailPattern(text)) << text.substr(0, 20);
    EXPECT_FALSE(isValidPassword(text)) << text.substr(0, 20);
    EXPECT_FALSE(SignUpFormRules::isValidPassword(text)) << text.substr(0, 20);
    SignUpFormRules rules;
    EXPECT_EQ(rules.endEmail(text), "Invalid Email");
    EXPECT_EQ(rules.endPassword(text), "Password is invalid");
  }
  EXPECT_TRUE(matchesEmailPattern(std::string(kLongestEmail - 12, 'a') + "@example.org"));
  EXPECT_FALSE(matchesEmailPattern(std::string(kLongestEmail - 11, 'a') + "@example.org"));
  EXPECT_TRUE(matchesPasswordPattern(std::string(kLongestPassword - 4, 'a') + "A1#b"));
}

}  // namespace
}  // namespace app
