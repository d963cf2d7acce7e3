// Whether a listed adverse event holds what the edit form sent: the read before a Submit whose
// reply never came is told saved only when every field the list gives back agrees.
#include "src/adverse_events/side_effect_form.h"

#include <gtest/gtest.h>

#include <functional>

namespace app {
namespace {

// An ongoing event as the back end lists it after an edit.
SideEffectData listedEvent() {
  SideEffectData event;
  event.adverseEventId = 7;
  event.typeOfReaction = "Itchy rash";
  event.description = "On both wrists";
  event.onSetDate = "2026-12-01T00:00";
  event.isTreatedByProvider = "true";
  event.treatedWith = "Cool compress";
  return event;
}

// The edit form opened on that event, as the participant found it.
SideEffectForm formOn(const SideEffectData& event) {
  SideEffectForm form;
  form.mode = SideEffectFormMode::editing;
  form.sideEffectData = event;
  return form;
}

TEST(SideEffectFormReadBackTest, EveryFieldSentThatTheListGivesBackIsCompared) {
  struct Case {
    const char* name;
    std::function<void(SideEffectForm&, SideEffectFormEntries&)> edit;
    bool held;
  };
  const Case cases[] = {
      {"unchanged", [](SideEffectForm&, SideEffectFormEntries&) {}, true},
      {"resolution date", [](SideEffectForm&, SideEffectFormEntries& entries) { entries.dateOfResolution = "2026-12-05"; }, false},
      {"onset date", [](SideEffectForm&, SideEffectFormEntries& entries) { entries.dateOfOnset = "2026-11-30"; }, false},
      {"onset cleared", [](SideEffectForm&, SideEffectFormEntries& entries) { entries.dateOfOnset = ""; }, false},
      {"treated by provider", [](SideEffectForm& form, SideEffectFormEntries&) { form.isTreatedByProvider = "false"; }, false},
      {"treated for the event", [](SideEffectForm& form, SideEffectFormEntries&) { form.isTreatedForEvent = "true"; }, false},
      {"treatment", [](SideEffectForm&, SideEffectFormEntries& entries) { entries.treatedWith = "Cream"; }, false},
      {"reaction", [](SideEffectForm&, SideEffectFormEntries& entries) { entries.typeOfReaction = "Hives"; }, false},
      {"description", [](SideEffectForm&, SideEffectFormEntries& entries) { entries.description = "Wrists"; }, false},
      {"description cleared", [](SideEffectForm&, SideEffectFormEntries& entries) { entries.description = ""; }, false},
  };
  for (const Case& c : cases) {
    SideEffectForm form = formOn(listedEvent());
    SideEffectFormEntries entries = form.openEvent();
    c.edit(form, entries);
    EXPECT_EQ(form.isHeldIn(listedEvent(), entries), c.held) << c.name;
  }
}

// The list names an event kept without a description "Adverse event", and an older event without
// a reaction by its description, as the form shows them.
TEST(SideEffectFormReadBackTest, AnEventKeptAsSentIsHeldAsTheListWritesIt) {
  SideEffectData listed = listedEvent();
  listed.description = "Adverse event";
  SideEffectForm form = formOn(listedEvent());
  SideEffectFormEntries entries = form.openEvent();
  entries.description = "";
  EXPECT_TRUE(form.isHeldIn(listed, entries)) << "the stand-in for no description";

  listed = listedEvent();
  listed.typeOfReaction.reset();
  form = formOn(listed);
  entries = form.openEvent();
  EXPECT_EQ(entries.typeOfReaction, "On both wrists");
  EXPECT_TRUE(form.isHeldIn(listed, entries)) << "the reaction read as the form shows it";
  entries.typeOfReaction = "Hives";
  EXPECT_FALSE(form.isHeldIn(listed, entries));
}

TEST(SideEffectFormReadBackTest, AnEditIsHeldOnlyByTheEventItEdits) {
  SideEffectForm form = formOn(listedEvent());
  const SideEffectFormEntries entries = form.openEvent();
  SideEffectData other = listedEvent();
  other.adverseEventId = 8;
  EXPECT_FALSE(form.isHeldIn(other, entries));
  form.mode = SideEffectFormMode::adding;
  EXPECT_TRUE(form.isHeldIn(other, entries)) << "a new event is any listed one with its words";
}

}  // namespace
}  // namespace app
