// A thing named only by its form whose Submit left and was not settled stays one thing: the same
// words given again on a form of the same kind go under the key they went under, wherever the
// participant went between (the form closed, a sign-out, a restart), and only for the participant
// who gave them; other words, a settled thing, and another participant's words are new things.
#include "src/components/form_submission.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "src/network/kept_things.h"
#include "src/network/listed_things.h"
#include "tests/src/components/submission_replies.h"
#include "tests/src/network/kept_keys_fixture.h"

namespace app {
namespace {

class FormInDoubtTest : public KeptKeysFixture {
 protected:
  // A new form of notes, its Submit of `words` leaving, and what became of it; answers its key.
  using Reply = SubmitReply;
  static std::string submitted(const std::string& words, Reply reply, FormSubmission form = FormSubmission("notes")) {
    const auto key = form.send(words).key;
    const std::string sent = key->key();
    key->sending();
    settle(*key, reply);
    return sent;
  }
};

TEST_F(FormInDoubtTest, TheSameWordsOnANewFormGoUnderTheKeyTheyWentUnderWhileInDoubt) {
  struct Case {
    const char* name;
    Reply first;
    bool sameKey;
  };
  const Case cases[] = {
      {"still out", Reply::out, true},
      {"no reply", Reply::none, true},
      {"accepted", Reply::accepted, false},
      {"refused with a reason", Reply::refusedWithReason, false},
      {"refused as too late", Reply::tooLate, false},
  };
  for (const Case& each : cases) {
    const std::string words = std::string("After lunch\n") + each.name;
    const std::string first = submitted(words, each.first);
    EXPECT_EQ(submitted(words, Reply::out) == first, each.sameKey) << each.name;
    EXPECT_NE(submitted(words + ", later", Reply::out), first) << each.name << ": other words are another note";
  }
}

TEST_F(FormInDoubtTest, AThingInDoubtKeepsItsKeyAcrossASignOutAndARestartForItsParticipantOnly) {
  const std::string first = submitted("After lunch\nHands itchy", Reply::none);
  forgetKeysOfNoParticipant();
  restart();
  signIn(8);
  EXPECT_NE(submitted("After lunch\nHands itchy", Reply::none), first) << "another participant's note is theirs";
  signIn(7);
  EXPECT_EQ(submitted("After lunch\nHands itchy", Reply::accepted), first) << "signed in again after a restart";
  EXPECT_NE(submitted("After lunch\nHands itchy", Reply::out), first) << "settled by its reply: a new note";
  EXPECT_NE(submitted("After lunch\nHands itchy", Reply::out, FormSubmission("tickets")), first)
      << "another kind of form";
}

// A correction on the open form goes under its key, so the corrected words name that key too;
// and a form whose own key is in doubt keeps it, whatever another form left in doubt.
TEST_F(FormInDoubtTest, ACorrectionOnTheSameFormNamesItsKeyAndKeepsIt) {
  const std::string elsewhere = submitted("B", Reply::none);
  FormSubmission form("notes");
  const std::string first = submitted("A", Reply::none, form);
  EXPECT_EQ(form.send("B").key->key(), first) << "the open form's correction";
  form.send("B").key->unanswered();
  EXPECT_NE(first, elsewhere);
  restart();
  EXPECT_EQ(submitted("A", Reply::out), first);
  EXPECT_EQ(submitted("B", Reply::out), first) << "the correction, as it may stand now";
}

// While in doubt the same words go again as first sent, its date too, so a repeat is never a
// correction; a read that lists the thing ends the doubt, unless the entry it lists was there
// before the Submit, and the same words after that are a new thing with its own date.
TEST_F(FormInDoubtTest, TheSameWordsGoAgainAsFirstSentUntilANewEntryIsListed) {
  FormThingKeys::listed("notes", {{"1", "After lunch"}});
  const auto give = [](const std::string& date) {
    FormSubmission form("notes");
    const auto outgoing = form.send({"After lunch\nHands itchy", date, "After lunch"});
    outgoing.key->key();
    outgoing.key->sending();
    outgoing.key->unanswered();
    return outgoing;
  };
  const auto first = give("18:31");
  const auto again = give("22:32");
  EXPECT_EQ(again.stamp, "18:31") << "the very request first sent";
  EXPECT_EQ(again.key->key(), first.key->key());

  FormThingKeys::listed("notes", {{"1", "After lunch"}});
  EXPECT_EQ(give("22:40").stamp, "18:31") << "an entry listed before it left is not it";
  FormThingKeys::listed("notes", {{"1", "After lunch"}, {"2", "After lunch"}});
  const auto later = give("22:45");
  EXPECT_EQ(later.stamp, "22:45") << "listed: the same words are a new note";
  EXPECT_NE(later.key->key(), first.key->key());
}

// Corrected words under the same key are told by their own twins: an entry of the corrected words
// listed before they left is not the thing, one listed after them is.
TEST_F(FormInDoubtTest, ACorrectionIsToldByItsOwnTwins) {
  FormThingKeys::listed("notes", {{"1", "Evening"}});
  FormSubmission form("notes");
  const auto first = form.send({"After lunch\nHands itchy", "18:31", "After lunch"});
  first.key->key();
  first.key->sending();
  first.key->unanswered();
  FormThingKeys::listed("notes", {{"1", "Evening"}, {"2", "Evening"}});
  const auto corrected = form.send({"Evening\nHands itchy", "18:31", "Evening"});
  EXPECT_EQ(corrected.key, first.key);
  corrected.key->sending();
  corrected.key->unanswered();
  const auto shown = [&form](std::vector<std::string> ids) {
    const auto thing = form.inDoubt({"Evening\nHands itchy", "18:31", "Evening"});
    return tellByListBefore(thing->listedBefore, ids).oneIsNew;
  };
  EXPECT_FALSE(shown({"1", "2"})) << "both listed before the correction left";
  EXPECT_TRUE(shown({"1", "2", "3"}));
  FormThingKeys::listed("notes", {{"1", "Evening"}, {"2", "Evening"}});
  EXPECT_TRUE(first.key->isInDoubt());
  FormThingKeys::listed("notes", {{"1", "Evening"}, {"2", "Evening"}, {"3", "Evening"}});
  EXPECT_FALSE(first.key->isInDoubt());
}

// An edit in doubt is held where a read of its list, made anywhere, shows the entry it changes as
// it sent it; the entry unchanged, or another entry alike, tells nothing.
TEST_F(FormInDoubtTest, AnEditIsSettledByAnyReadThatShowsItsEntryAsItSentIt) {
  const auto event = [](std::int64_t id, const char* description) {
    SideEffectData listed;
    listed.adverseEventId = id;
    listed.typeOfReaction = "Rash";
    listed.description = description;
    return listed;
  };
  const auto read = [](std::vector<SideEffectData> events) {
    SideEffectsModel model;
    model.data = std::move(events);
    adverseEventsListed(model);
  };
  read({event(5, "Itchy")});
  FormSubmission form{std::string(adverseEventForm)};
  const auto edit = form.send({"5\nRash\nItchy at night", {}, editListedAs("5", adverseEventListedAs(event(5, "Itchy at night")))});
  edit.key->key();
  edit.key->sending();
  edit.key->unanswered();
  read({event(5, "Itchy")});
  EXPECT_TRUE(edit.key->isInDoubt()) << "the entry as it was";
  read({event(5, "Itchy"), event(6, "Itchy at night")});
  EXPECT_TRUE(edit.key->isInDoubt()) << "another entry alike";
  read({event(5, "Itchy at night"), event(6, "Itchy at night")});
  EXPECT_EQ(edit.key->state(), ThingState::settledUntold) << "held, told on the next screen seen";
}

}  // namespace
}  // namespace app
