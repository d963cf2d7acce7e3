// A generated walk over the phone's bookkeeping of things given: RapidCheck picks the order of
// events (a reply accepted, refused, lost or dropped, a kill, a start that ends at the lock, a
// sign-out, another participant, a list read, Don't Send, Send Again, OK, two days passing) and
// shrinks a failure to its shortest road. After every step: each thing is stored once at most,
// nothing of one participant is told to another, no word says saved of what the back end lacks nor
// not saved of what it holds (the words over the sign-in screen as a session ends among them), no
// start names in doubt again a thing whose doubt its participant saw named there, and no key moves
// along a pair the lifecycle table lacks. At a quiet ending (every read answers, each participant
// signs in, opens their lists, taps every OK and decides what no read can tell): nothing in doubt,
// nothing owed, and every thing stored, told not saved, or left by its participant. Each road a run
// found is kept as a row below it.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>

#include <cstdlib>
#include <functional>
#include <tuple>
#include <ostream>
#include <string>
#include <vector>

#include "tests/model/phone_under_test.h"

namespace model {
namespace {

// The walk keeps nothing of its own: the phone and its model back end are the state, and every
// step is one a participant can try at any moment (it does nothing where they could not).
struct Walk {};
using Step = rc::state::Command<Walk, PhoneUnderTest>;

std::string choiceName(Choice choice) { return choice == Choice::sendAgain ? "Send Again" : "Don't Send"; }

// Runs one step on the phone, then its checks.
template <typename Act>
void stepOn(PhoneUnderTest& phone, Act act) {
  act(phone);
  phone.check();
  RC_ASSERT(phone.fault() == std::string());
}

struct WriteNote : Step {
  std::string words = *rc::gen::element<std::string>("After lunch", "Itchy");
  Choice whenAsked = *rc::gen::element(Choice::sendAgain, Choice::dontSend);
  void run(const Walk&, PhoneUnderTest& phone) const override {
    stepOn(phone, [this](PhoneUnderTest& on) { on.writeNote(words, whenAsked); });
  }
  void show(std::ostream& os) const override { os << "note '" << words << "' (" << choiceName(whenAsked) << ")"; }
};

struct KeepArea : Step {
  std::string photo = *rc::gen::element<std::string>("p1", "p2");
  Choice whenAsked = *rc::gen::element(Choice::sendAgain, Choice::dontSend);
  void run(const Walk&, PhoneUnderTest& phone) const override {
    stepOn(phone, [this](PhoneUnderTest& on) { on.keepArea(photo, whenAsked); });
  }
  void show(std::ostream& os) const override { os << "keep area " << photo << " (" << choiceName(whenAsked) << ")"; }
};

struct ReplyComes : Step {
  Reply how = *rc::gen::element(Reply::accepted, Reply::refused, Reply::lost, Reply::dropped);
  void run(const Walk&, PhoneUnderTest& phone) const override {
    stepOn(phone, [this](PhoneUnderTest& on) { on.reply(how); });
  }
  void show(std::ostream& os) const override {
    const char* names[] = {"accepted", "refused", "lost (stored)", "dropped (not stored)"};
    os << "reply " << names[static_cast<int>(how)];
  }
};

struct Kill : Step {
  bool callArrived = *rc::gen::arbitrary<bool>();
  void run(const Walk&, PhoneUnderTest& phone) const override {
    stepOn(phone, [this](PhoneUnderTest& on) { on.kill(callArrived); });
  }
  void show(std::ostream& os) const override { os << "kill, the call out " << (callArrived ? "arrived" : "lost"); }
};

struct SignIn : Step {
  std::string participant = *rc::gen::element<std::string>("7", "8");
  void run(const Walk&, PhoneUnderTest& phone) const override {
    stepOn(phone, [this](PhoneUnderTest& on) { on.signIn(participant); });
  }
  void show(std::ostream& os) const override { os << "sign in " << participant; }
};

// A step that takes nothing but the phone.
template <void (PhoneUnderTest::*act)(), const char* name>
struct Plain : Step {
  void run(const Walk&, PhoneUnderTest& phone) const override {
    stepOn(phone, [](PhoneUnderTest& on) { (on.*act)(); });
  }
  void show(std::ostream& os) const override { os << name; }
};

constexpr char backName[] = "Back on the note form";
constexpr char readName[] = "open Text Notes";
constexpr char okName[] = "OK";
constexpr char lockName[] = "ten minutes away: the lock";
constexpr char unlockName[] = "unlock";
constexpr char signOutName[] = "sign out";
constexpr char daysName[] = "two days pass";

using CloseNoteForm = Plain<&PhoneUnderTest::closeNoteForm, backName>;
using ReadNotes = Plain<&PhoneUnderTest::readNotes, readName>;
using TapOK = Plain<&PhoneUnderTest::tapOK, okName>;
using Lock = Plain<&PhoneUnderTest::lock, lockName>;
using Unlock = Plain<&PhoneUnderTest::unlock, unlockName>;
using SignOut = Plain<&PhoneUnderTest::signOut, signOutName>;
using TwoDaysPass = Plain<&PhoneUnderTest::twoDaysPass, daysName>;

void walkAndEndQuietly(bool keyedBackEnd) {
  PhoneUnderTest phone(keyedBackEnd);
  phone.signIn("7");
  rc::state::check(Walk{}, phone,
                   rc::state::gen::execOneOfWithArgs<WriteNote, WriteNote, KeepArea, ReplyComes, ReplyComes,
                                                     CloseNoteForm, ReadNotes, TapOK, TapOK, Lock, Unlock, Kill,
                                                     SignOut, SignIn, TwoDaysPass>());
  phone.quietEnding();
  RC_ASSERT(phone.fault() == std::string());
}

// Unless RC_PARAMS says otherwise (`RC_PARAMS="max_success=100000" scripts/test -R ThingsGivenModel`
// for a long run), each back end is walked this many ways.
const bool casesChosen = setenv("RC_PARAMS", "max_success=5000", 0) == 0;

RC_GTEST_PROP(ThingsGivenModel, EveryOrderOfEventsOnOurServerEndsToldAndStoredOnce, ()) {
  RC_ASSERT(casesChosen);
  walkAndEndQuietly(true);
}

RC_GTEST_PROP(ThingsGivenModel, EveryOrderOfEventsOnTheStudysBackEndEndsToldAndStoredOnce, ()) {
  walkAndEndQuietly(false);
}

// The roads the walks found, each kept as it shrank: on both back ends, each ends quietly.
struct FoundRoad {
  std::string name;
  std::function<void(PhoneUnderTest&)> steps;
};

class ThingsGivenRoadTest : public testing::TestWithParam<std::tuple<FoundRoad, bool>> {};

TEST_P(ThingsGivenRoadTest, EndsToldAndStoredOnce) {
  const auto& [road, keyed] = GetParam();
  PhoneUnderTest phone(keyed);
  phone.signIn("7");
  road.steps(phone);
  phone.check();
  phone.quietEnding();
  EXPECT_EQ(phone.fault(), "");
}

const FoundRoad foundRoads[] = {
    // A sign-out takes the form with it: the list read after the next sign-in tells the dropped
    // note not saved, rather than wait for a form that is gone.
    {"NoteDroppedAfterASignOut",
     [](PhoneUnderTest& phone) {
       phone.writeNote("Itchy", Choice::dontSend);
       phone.signOut();
       phone.reply(Reply::dropped);
       phone.signIn("7");
       phone.readNotes();
     }},
    // An area refused after its screen went is told by its name.
    {"AreaRefusedAfterASignOut",
     [](PhoneUnderTest& phone) {
       phone.keepArea("p2", Choice::sendAgain);
       phone.signOut();
       phone.reply(Reply::refused);
     }},
    // The same words again on a form whose first thing was settled are a new thing, read against the
    // list as it stands at their own Submit.
    {"SameWordsAgainOnAFormWhoseThingWasSettled",
     [](PhoneUnderTest& phone) {
       phone.writeNote("After lunch", Choice::dontSend);
       phone.reply(Reply::lost);
       phone.writeNote("Itchy", Choice::dontSend);
       phone.writeNote("After lunch", Choice::dontSend);
       phone.kill(false);
     }},
    // A correction accepted after its form went is told in the words it carried, and a restart keeps
    // the words and their correction one thing.
    {"CorrectionAcceptedAfterItsFormWent",
     [](PhoneUnderTest& phone) {
       phone.writeNote("After lunch", Choice::dontSend);
       phone.reply(Reply::dropped);
       phone.writeNote("Itchy", Choice::sendAgain);
       phone.reply(Reply::dropped);
       phone.writeNote("After lunch", Choice::dontSend);
       phone.closeNoteForm();
     }},
    // Seen over the sign-in screen, a note's doubt is not named again at the start after a kill.
    {"DoubtSeenAsTheSessionEndedIsNotNamedAgain",
     [](PhoneUnderTest& phone) {
       phone.writeNote("After lunch", Choice::sendAgain);
       phone.signOut();
       phone.tapOK();
       phone.kill(false);
     }},
    {"CorrectionArrivedAsTheProgramEnded",
     [](PhoneUnderTest& phone) {
       phone.writeNote("After lunch", Choice::dontSend);
       phone.reply(Reply::dropped);
       phone.writeNote("Itchy", Choice::dontSend);
       phone.kill(true);
       phone.unlock();
       phone.tapOK();
       phone.writeNote("After lunch", Choice::dontSend);
     }},
};

INSTANTIATE_TEST_SUITE_P(Found, ThingsGivenRoadTest, testing::Combine(testing::ValuesIn(foundRoads), testing::Bool()),
                         [](const auto& info) {
                           return std::get<0>(info.param).name +
                                  (std::get<1>(info.param) ? "OnOurServer" : "OnTheStudysBackEnd");
                         });

}  // namespace
}  // namespace model
