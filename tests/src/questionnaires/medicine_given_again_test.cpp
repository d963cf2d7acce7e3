// The medicine a "+" Submit adds, its reply lost as the program ended, is kept as that medicine:
// the list of medicines read at a later Submit of the same medicine tells what the participant is
// asked, and a read of the list with no form holding it tells it saved or not saved.
#include <gtest/gtest.h>

#include "src/network/listed_things.h"
#include "src/questionnaires/medication_answers_kept.h"
#include "tests/src/network/kept_keys_fixture.h"
#include "tests/support/owed_words.h"

namespace app {
namespace {

constexpr const char* cream = "Demo mild steroid cream";

MedicationDataModel listOf(std::initializer_list<std::pair<std::int64_t, const char*>> entries) {
  MedicationDataModel list;
  for (const auto& [id, name] : entries) {
    Archived entry;
    entry.id = id;
    entry.medicineName = name;
    list.data.current.push_back(entry);
  }
  return list;
}

class MedicineGivenAgainTest : public KeptKeysFixture {
 protected:
  // The Submit read `before` first, then its step left and got no reply; the program ended, and the
  // participant saw it named at the next start.
  void leftInDoubt(const std::optional<MedicationDataModel>& before) {
    if (before) medicinesListed(*before);
    QuestionnaireStepKeys steps;
    steps.keptAs("new medication Prescription");
    steps.leavingAsWhole(addedMedicineForm, cream, medicineListedAs(cream), "Your medication is saved.",
                         UnsentThing("medication", cream, SendOutcome::maybeSaved));
    const auto key = steps.submission();
    key->key();
    key->sending();
    key->unanswered();
    restart();
    const auto named = testing_support::readOwedWordsAndTapOK();
    EXPECT_EQ(named.size(), 1u);
  }
};

TEST_F(MedicineGivenAgainTest, TheSubmitsReadOfTheListTellsWhatIsAsked) {
  using Stands = SameMedicineBefore::Stands;
  struct Case {
    const char* name;
    std::optional<MedicationDataModel> before;
    MedicationDataModel after;
    Stands stands;
    bool stillInDoubt;
  };
  const Case cases[] = {
      {"new since it left", listOf({}), listOf({{1, cream}}), Stands::toldSaved, false},
      {"new beside a twin", listOf({{1, cream}}), listOf({{1, cream}, {2, cream}}), Stands::toldSaved, false},
      {"absent", listOf({}), listOf({{1, "Other cream"}}), Stands::none, false},
      {"only its twin from before", listOf({{1, cream}}), listOf({{1, cream}}), Stands::none, false},
      {"listed, the list before unknown", std::nullopt, listOf({{1, cream}}), Stands::listedAlike, true},
  };
  for (const Case& one : cases) {
    // Each case on a phone of its own.
    TearDown();
    SetUp();
    leftInDoubt(one.before);
    // On the form again: the read leaves it to the Submit.
    ASSERT_TRUE(FormThingKeys::inDoubt(addedMedicineForm, cream)) << one.name;
    medicinesListed(one.after);
    const SameMedicineBefore found = sameMedicineBefore(cream, one.after.data);
    EXPECT_EQ(found.stands, one.stands) << one.name;
    EXPECT_EQ(FormThingKeys::inDoubt(addedMedicineForm, cream).has_value(), one.stillInDoubt) << one.name;
    EXPECT_TRUE(testing_support::readOwedWordsAndTapOK().empty()) << one.name << ": nothing left owed";
  }
  TearDown();
  SetUp();
  EXPECT_EQ(sameMedicineBefore(cream, listOf({{1, cream}}).data).stands, Stands::none) << "nothing given before";
}

TEST_F(MedicineGivenAgainTest, TheListReadWithNoFormHoldingItTellsItSavedOrNotSaved) {
  leftInDoubt(listOf({}));
  medicinesListed(listOf({{4, cream}}));
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(), std::vector<std::string>{"Your medication is saved."});
  EXPECT_FALSE(FormThingKeys::inDoubt(addedMedicineForm, cream));
  EXPECT_EQ(sameMedicineBefore(cream, listOf({{4, cream}}).data).stands, SameMedicineBefore::Stands::none)
      << "told, the same medicine later is a new one";

  TearDown();
  SetUp();
  leftInDoubt(listOf({}));
  medicinesListed(listOf({}));
  const auto told = testing_support::readOwedWordsAndTapOK();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("Your medication 'Demo mild steroid cream' was not saved.", 0), 0u) << told[0];
}

}  // namespace
}  // namespace app
