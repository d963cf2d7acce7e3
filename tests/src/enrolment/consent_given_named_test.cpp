// What the consent and assent forms name at the end of a session: only what was given on them,
// each piece in the participant's words.
#include <gmock/gmock.h>

#include "src/base/unsent_words.h"
#include "src/enrolment/consent_form_rules.h"
#include "src/enrolment/consent_form_view_controller.h"
#include "tests/src/enrolment/enrolment_screen_test.h"

namespace app {
namespace {

TEST(ConsentGiven, NamesEachPieceGivenAndCountsThem) {
  struct Case {
    ConsentGiven given;
    const char* words;
    bool plural;
  };
  const Case cases[] = {
      {{}, "", false},
      {{.signature = true}, "signature", false},
      {{.names = 1}, "name", false},
      {{.names = 2}, "names", true},
      {{.age = true}, "age", false},
      {{.age = true, .names = 1, .signature = true}, "age, name and signature", true},
      {{.names = 2, .signature = true}, "names and signature", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(consentGivenWords(c.given), c.words);
    EXPECT_EQ(consentGivenPlural(c.given), c.plural) << c.words;
  }
}

class ConsentGivenNamedTest : public EnrolmentScreenTest {
 protected:
  std::vector<std::string> notices() { return unsentNotices(navigation); }
  std::shared_ptr<ConsentFormViewController> openForm(const std::string& consentType) {
    return pushScreen<ConsentFormViewController>(
        "ConsentFormViewController", [&](ConsentFormViewController& form) { form.consentType = consentType; });
  }
  void type(const std::string& field, const std::string& text) {
    ASSERT_TRUE(driver.type(field, text)) << field;
    navigation->view()->endEditing(true);
    settle();
  }
};

// A parent's name typed, no signature drawn: the name is named, never a signature.
TEST_F(ConsentGivenNamedTest, OnlyAParentsNameTypedNamesTheNameAlone) {
  auto form = openForm("CONSENT_FORM_FOR_BELOW_18");
  EXPECT_THAT(notices(), testing::IsEmpty());
  type("#parentNameField", "Alex Newman");
  EXPECT_THAT(notices(), testing::ElementsAre("Your name on the 'Consent Form' was not saved."));
}

// The assent's age typed alone is something given.
TEST_F(ConsentGivenNamedTest, AnAssentAgeTypedAloneIsNamed) {
  auto form = openForm("ASSENT_FORM");
  type("#ageField", "14");
  EXPECT_THAT(notices(), testing::ElementsAre("Your age on the 'Assent Form' was not saved."));
  form->signatureView->drawStroke({{10, 20}, {60, 80}});
  EXPECT_THAT(notices(), testing::ElementsAre("Your age and signature on the 'Assent Form' were not saved."));
  form->clearBtn->simulateTap();
  EXPECT_THAT(notices(), testing::ElementsAre("Your age on the 'Assent Form' was not saved."))
      << "a signature cleared is no longer given";
}

}  // namespace
}  // namespace app
