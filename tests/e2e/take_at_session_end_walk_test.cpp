// A take still recording when the session ends elsewhere (the participant signs in on another
// phone while the recording screen's bell reads the notifications) is kept for its owner as a
// stopped take is, and the notice over the sign-in screen says so: the same one place keeps it
// whichever road ends the session. The phone's files and the server's database are read after.
#include <gmock/gmock.h>

#include "tests/e2e/kept_recording_walks.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;

std::vector<Road> takeAtSessionEndRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      {"TakeRecordingWhenASignInElsewhereEndsTheSession", Start::enrolled, {Fault::none, "", "", 0},
       joined({toMyDiary,
               {"tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Hot shower",
                "tap #recordButton", "wait-for UILabel \"3\" #timerLbl 60", "tap #notificationBtn",
                "wait-for " + std::string(sessionEndedElsewhere) + " 30", "snapshot-end", "alert OK",
                "wait-for #logInButton"}}),
       {},
       [](T test) {
         const std::string told = test.shownAtEnd();
         EXPECT_THAT(told, HasSubstr("Your voice note 'Hot shower' was not saved. It is kept on this phone for when "
                                     "you sign in again."));
         const auto kept = recordingsOnThePhone(test.phoneFolder());
         ASSERT_EQ(kept.size(), 1u);
         EXPECT_EQ(kept[0].filename(), "Hot shower.m4a");
         EXPECT_FALSE(fileBytes(kept[0]).empty());
         EXPECT_TRUE(test.records("voiceNote").empty());
       },
       signInElsewhereAsItComes("notifications/list")},
  };
}

INSTANTIATE_TEST_SUITE_P(TakeAtSessionEnd, LostReplyRoadsTest, testing::ValuesIn(takeAtSessionEndRoads()), roadName);

}  // namespace
}  // namespace e2e
