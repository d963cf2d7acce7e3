// A profile edit whose reply never came is kept in doubt with marks the reads after it tell it by:
// the account's names and photograph, and for a password change the sign-in alone. Such a read
// settles it, for its participant only, and the words it owes leave once seen.
#include "src/components/profile_edit_kept.h"

#include <gtest/gtest.h>

#include "tests/src/network/kept_keys_fixture.h"
#include "tests/support/owed_words.h"

namespace app {
namespace {

const AccountNames before{"Robin", "Week"};
const AccountNames renamed{"Robin", "Weekson"};
constexpr const char* oldPassword = "Secret#R5";
constexpr const char* newPassword = "Changed#34";

const ProfileEditMarks namesEdit{renamed, before, false, "a.png", std::nullopt, std::nullopt};
const ProfileEditMarks photoEdit{before, before, true, "a.png", std::nullopt, std::nullopt};
const ProfileEditMarks passwordEdit{renamed, before, false, "a.png", newPassword, oldPassword};

TEST(ProfileEditKeptTest, WhatEachReadShowsOfTheEdit) {
  struct Case {
    const char* name;
    const ProfileEditMarks& edit;
    AccountNames names;
    std::string photo;
    std::optional<std::string> signedInWith;
    KeptEditShown shown;
  };
  const Case cases[] = {
      {"names held", namesEdit, renamed, "a.png", std::nullopt, KeptEditShown::held},
      {"names as before", namesEdit, before, "a.png", std::nullopt, KeptEditShown::missing},
      {"renamed elsewhere", namesEdit, {"Ann", "Other"}, "a.png", std::nullopt, KeptEditShown::cannotTell},
      {"names as before, another photograph", namesEdit, before, "c.png", std::nullopt, KeptEditShown::cannotTell},
      {"photograph held", photoEdit, before, "b.png", std::nullopt, KeptEditShown::held},
      {"photograph as before", photoEdit, before, "a.png", std::nullopt, KeptEditShown::missing},
      {"photograph gone", photoEdit, before, "", std::nullopt, KeptEditShown::cannotTell},
      {"password, a plain read", passwordEdit, renamed, "a.png", std::nullopt, KeptEditShown::cannotTell},
      {"the new password signs in", passwordEdit, before, "a.png", newPassword, KeptEditShown::held},
      {"the old password signs in", passwordEdit, renamed, "a.png", oldPassword, KeptEditShown::missing},
      {"a password set since", passwordEdit, renamed, "a.png", "Reset#77", KeptEditShown::cannotTell},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(keptEditShown(profileEditStamp(each.edit), each.names, each.photo, each.signedInWith), each.shown)
        << each.name;
  }
  EXPECT_EQ(keptEditShown("", renamed, "a.png", newPassword), KeptEditShown::cannotTell) << "a stamp of another kind";
}

TEST(ProfileEditKeptTest, TheStampFitsItsBoundAndNamesNothingInTheClear) {
  const ProfileEditMarks longest{{std::string(200, 'x'), std::string(200, 'y')}, before, true, std::string(300, 'p'),
                                 newPassword, oldPassword};
  const std::string stamp = profileEditStamp(longest);
  EXPECT_LE(stamp.size(), FormThingKeys::longestStamp);
  for (const char* clear : {"Robin", "Week", "Secret", "Changed", "xxx", "ppp"}) {
    EXPECT_EQ(stamp.find(clear), std::string::npos) << clear;
  }
}

class KeptProfileEditTest : public KeptKeysFixture {
 protected:
  // An edit of participant 7 sent from My Account whose reply never came, named as the form names it.
  static void editLeftInDoubt(const ProfileEditMarks& marks, const UnsentThing& named) {
    const auto key = std::make_shared<SubmissionKey>();
    FormThingKeys::sending(profileEditForm, "Robin\nWeekson\n\npassword", key,
                           {profileEditStamp(marks), std::nullopt, std::nullopt, named.isSaved(), named});
    key->key();
    key->sending();
    key->unanswered();
  }
};

TEST_F(KeptProfileEditTest, NamedAtTheStartThenSettledByItsOwnersReadAndToldOnce) {
  editLeftInDoubt(namesEdit, {"profile changes", std::nullopt, SendOutcome::maybeSaved, true});
  restart();
  const auto named = testing_support::readOwedWordsAndTapOK();
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].rfind("Your profile changes may have been saved. The app closed", 0), 0u) << named[0];
  EXPECT_FALSE(settleKeptProfileEdit({"Ann", "Other"}, "a.png", std::nullopt)) << "a read that cannot tell";
  signIn(8);
  EXPECT_FALSE(settleKeptProfileEdit(renamed, "a.png", std::nullopt)) << "another participant's read";
  signIn(7);
  const auto owed = settleKeptProfileEdit(renamed, "a.png", std::nullopt);
  ASSERT_TRUE(owed);
  EXPECT_EQ(owed->words, "Your profile changes are saved.");
  restart();
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(), std::vector<std::string>{owed->words}) << "owed until seen";
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK().empty()) << "told once";
  EXPECT_FALSE(FormThingKeys::newestInDoubtOf(profileEditForm)) << "in doubt no more";
}

TEST_F(KeptProfileEditTest, APasswordChangeIsSettledOnlyByASignIn) {
  editLeftInDoubt(passwordEdit, {"new password", std::nullopt, SendOutcome::maybeSaved});
  EXPECT_FALSE(settleKeptProfileEdit(renamed, "a.png", std::nullopt)) << "no read shows a password";
  const auto owed = settleKeptProfileEdit(before, "a.png", oldPassword);
  ASSERT_TRUE(owed);
  EXPECT_EQ(owed->words.rfind("Your new password was not saved.", 0), 0u) << owed->words;
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(), std::vector<std::string>{owed->words});
  EXPECT_FALSE(FormThingKeys::newestInDoubtOf(profileEditForm));
}

}  // namespace
}  // namespace app
