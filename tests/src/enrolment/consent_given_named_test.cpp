// What the consent and assent forms name at the end of a session: only what was given on them,
// each piece in the participant's words.
#include <gmock/gmock.h>

#include "src/base/unsent_words.h"
#include "src/enrolment/consent_form_rules.h"
#include "src/enrolment/consent_form_view_controller.h"
#include "tests/src/enrolment/enrolment_screen_test.h"
#include "tests/support/owed_words.h"

namespace app {
namespace {

// Each piece is named by whose it is: on a parent's consent nothing is the reader's own.
TEST(ConsentGiven, NamesEachPieceGivenByWhoseItIs) {
  using enum ConsentFormKind;
  struct Case {
    ConsentFormKind kind;
    ConsentGiven given;
    const char* notice;  // empty: nothing named
  };
  const Case cases[] = {
      {adult, {}, ""},
      {adult, {.signature = true}, "Your signature on the 'Form' was not saved."},
      {assent, {.participantName = true}, "Your name on the 'Form' was not saved."},
      {assent, {.age = true, .participantName = true, .signature = true},
       "Your age, name and signature on the 'Form' were not saved."},
      {belowEighteen, {.parentName = true}, "The parent's name on the 'Form' was not saved."},
      {belowEighteen, {.participantName = true}, "The participant's name on the 'Form' was not saved."},
      {belowEighteen, {.participantName = true, .parentName = true, .signature = true},
       "The participant's name, parent's name and parent's signature on the 'Form' were not saved."},
  };
  for (const Case& c : cases) {
    const auto thing = consentGivenThing(c.kind, c.given, "Form", SendOutcome::notSaved);
    EXPECT_EQ(thing ? thing->notice() : "", c.notice);
  }
}

// The participant's status read shows them enrolled: the assent whose reply never came is stored,
// and told once where nothing of theirs is on screen; a consent the reply told is owed nothing.
TEST_F(EnrolmentScreenTest, AnAssentInDoubtIsToldSavedOnceTheStatusShowsEnrolment) {
  Stored::userId.set("41");
  const auto assent = consentKey(ConsentFormKind::assent);
  assent->key();
  assent->sending();
  assent->unanswered();
  const auto adult = consentKey(ConsentFormKind::adult);
  adult->key();
  adult->sending();
  adult->succeeded();
  consentsSettledByEnrolment();
  EXPECT_FALSE(assent->isInDoubt());
  EXPECT_THAT(testing_support::readOwedWordsAndTapOK(),
              testing::ElementsAre("Your age, name and signature on the 'Assent Form' are saved."));
  consentsSettledByEnrolment();
  EXPECT_THAT(testing_support::readOwedWordsAndTapOK(), testing::IsEmpty()) << "told once";
}

// The document due read shows the assent due: the parent's consent in doubt is stored, and told
// once; a read that still shows the parent's consent due settles nothing.
TEST_F(EnrolmentScreenTest, AParentsConsentInDoubtIsToldSavedOnceTheAssentIsDue) {
  Stored::userId.set("41");
  const auto parents = consentKey(ConsentFormKind::belowEighteen);
  parents->key();
  parents->sending();
  parents->unanswered();
  parentsConsentSettledByTheDocumentDue("CONSENT_FORM_FOR_BELOW_18");
  parentsConsentSettledByTheDocumentDue(std::nullopt);
  EXPECT_TRUE(parents->isInDoubt());
  parentsConsentSettledByTheDocumentDue("ASSENT_FORM");
  EXPECT_FALSE(parents->isInDoubt());
  EXPECT_THAT(testing_support::readOwedWordsAndTapOK(),
              testing::ElementsAre("The participant's name, parent's name and parent's signature on the 'Consent "
                                   "Form' are saved."));
  parentsConsentSettledByTheDocumentDue("ASSENT_FORM");
  EXPECT_THAT(testing_support::readOwedWordsAndTapOK(), testing::IsEmpty()) << "told once";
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

// A parent's name typed, no signature drawn: the parent's name is named, as the parent's, never a
// signature.
TEST_F(ConsentGivenNamedTest, OnlyAParentsNameTypedNamesTheParentsNameAlone) {
  auto form = openForm("CONSENT_FORM_FOR_BELOW_18");
  EXPECT_THAT(notices(), testing::IsEmpty());
  type("#parentNameField", "Alex Newman");
  EXPECT_THAT(notices(), testing::ElementsAre("The parent's name on the 'Consent Form' was not saved."));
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
