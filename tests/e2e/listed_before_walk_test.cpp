// What the phone knows of a thing in doubt never decides in its place, with the study's keys and
// without. Five thousand notes stored before: the note whose reply was lost is found among them by
// the read after it, each time, and stored once. An area whose reply was lost, its kept keys two
// days old and more at the next start: still in doubt, it is not sent again. A participant holding
// the most things in doubt leaves room for the next participant's. Each row reads the server's
// database.
#include <gmock/gmock.h>

#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/e2e/body_map_keeps.h"
#include "tests/e2e/kept_recording_walks.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* noteSave = "userTextDiary/saveUserTextDiary";
constexpr const char* bodyMapAreaSave = "images/save-affected-image";
constexpr int notesStoredBefore = 5000;
constexpr int notesLost = 3;

// The participant's notes on the server before the walk: "Note 1" to "Note 5000".
void fiveThousandNotesStored(LostReplyRoadsTest& test) {
  study_server::Database database(test.folder / "server" / "study.sqlite3");
  database.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
               "INSERT INTO records (user_id, kind, fields, created_at) "
               "SELECT 1, 'textNote', json_object('title', 'Note ' || i, 'text', 'Words ' || i), ?2 FROM n",
               {std::int64_t{notesStoredBefore}, static_cast<std::int64_t>(std::time(nullptr))});
}

// Each of `notesLost` notes given, no reply coming, the read after it finding it. The wait holds
// the program's time-out and a read of 5,000 notes, which on two cores shared with the heaviest
// walks takes longer than the time-out itself.
std::vector<std::string> notesLostAndFound() {
  std::vector<std::string> steps = joined({toTextNotes, {"wait-for-gone Loading"}});
  for (int i = 1; i <= notesLost; ++i) {
    const std::string title = "After lunch " + std::to_string(i);
    const auto one = joined({textNoteSent(title, "Hands itchy"),
                             {"wait-for Your note is saved in your diary. 120", "snapshot-found" + std::to_string(i),
                              "alert OK", "wait-for #addVoiceNoteBtn", "tap Text Notes", "wait-for-gone Loading"}});
    steps.insert(steps.end(), one.begin(), one.end());
  }
  steps.push_back("snapshot-end");
  return steps;
}

// The phone off for three days: every key the phone keeps was made that long before the start.
void keptKeysAgedThreeDays(LostReplyRoadsTest& test) {
  const auto file = test.phoneFolder() / "Library" / "kept-keys.json";
  std::ifstream stored(file);
  auto kept = nlohmann::json::parse(stored);
  stored.close();
  ASSERT_TRUE(kept.contains("keys"));
  for (auto& entry : kept["keys"]) entry["madeAt"] = entry["madeAt"].get<double>() - 3 * 24 * 60 * 60;
  std::ofstream(file, std::ios::trunc) << kept.dump();
}

// The first participant's note in doubt, written in the kept keys as `ThingKeys::mostInDoubt` of
// theirs (the writer's own entry under other names).
void theFirstHoldsTheMostInDoubt(LostReplyRoadsTest& test) {
  const auto file = test.phoneFolder() / "Library" / "kept-keys.json";
  std::ifstream stored(file);
  auto kept = nlohmann::json::parse(stored);
  stored.close();
  nlohmann::json note;
  for (const auto& entry : kept["keys"]) {
    if (entry.value("inDoubt", false) && entry.contains("kind")) note = entry;
  }
  ASSERT_TRUE(note.is_object()) << kept.dump();
  for (int copy = 1; copy < 256; ++copy) {
    auto another = note;
    std::string name = note["thing"].get<std::string>();
    const std::string number = std::to_string(1000 + copy);
    name.replace(name.size() - number.size(), number.size(), number);
    another["thing"] = name;
    kept["keys"].push_back(another);
  }
  std::ofstream(file, std::ios::trunc) << kept.dump();
}

// The same, and a second participant enrolled.
void theFirstHoldsTheMostInDoubtAndASecondEnrols(LostReplyRoadsTest& test) {
  theFirstHoldsTheMostInDoubt(test);
  test.enrolThroughTheServer("ben@example.org", "Secret#B2", "Ben", "Beta");
}

std::vector<Road> listedBeforeRoads() {
  using T = const LostReplyRoadsTest&;
  Road fiveThousand{
      "NotesLostAmongFiveThousandAreFoundEachTime", Start::enrolled, {Fault::replyLost, "POST", noteSave, 1},
      notesLostAndFound(), {},
      [](T test) {
        for (int i = 1; i <= notesLost; ++i) {
          EXPECT_THAT(test.shownAt("found" + std::to_string(i)), Not(HasSubstr("may have been saved"))) << i;
        }
        const auto notes = test.records("textNote");
        ASSERT_EQ(notes.size(), std::size_t{notesStoredBefore + notesLost}) << "each stored once";
        for (int i = 1; i <= notesLost; ++i) {
          EXPECT_EQ(notes[notesStoredBefore + i - 1].value("title", ""), "After lunch " + std::to_string(i));
        }
        EXPECT_EQ(callsMade(test, "POST", noteSave), std::size_t{notesLost}) << "none sent again";
      },
      [](LostReplyRoadsTest& test) {
        // The list of 5,000 read on two busy cores takes longer than the roads' short time-out.
        test.programSettings.push_back("VELM_REQUEST_TIMEOUT=15");
        fiveThousandNotesStored(test);
      }};
  // The later notes reach the server only after the phone gave up on them.
  for (int nth = 2; nth <= notesLost; ++nth) {
    fiveThousand.alsoFailed.push_back({Fault::heldPastTimeOut, "POST", noteSave, nth});
  }

  return {
      fiveThousand,
      // The area's reply is lost and the program ends with its question on screen; the phone stays
      // off three days. Started again, the area is named and left; the same photograph of the same
      // area kept: its area, which the study may hold, is asked about again and the participant
      // leaves it; its gallery copy, which never left, goes. One area of the right thigh.
      {"BodyMapAreaInDoubtThreeDaysOldAtAStart", Start::enrolled, {Fault::replyLost, "POST", bodyMapAreaSave, 1},
       joined({toBodyMap, rightThighKept, {"wait-for [Don't Send] 30", "snapshot-fault"}}),
       joined({areaLeftBehindNamed, toBodyMap, rightThighKept, areaLeftThenTheGallery}),
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr("may have been saved"));
         EXPECT_THAT(test.shownAt("named"), HasSubstr("The app closed before a reply came"));
         EXPECT_EQ(callsMade(test, "POST", bodyMapAreaSave), 1u) << "the area in doubt was not sent again";
         oneOfEach(test, areaLeftConfirmation);
       },
       nullptr, keptKeysAgedThreeDays, {}, nullptr, 0, true},
      // Robin's note dropped, and 255 more of theirs in doubt; Ben signs in on the phone and his
      // first note is stored.
      {"SecondParticipantsFirstNoteBesideTheFirstsMostInDoubt", Start::enrolled,
       {Fault::dropped, "POST", noteSave, 1},
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"),
               {"wait-for was not saved. 30", "snapshot-fault", "alert OK"}}),
       joined({logoutFromTheSideMenu, {"wait-for #forgotPassBtn"},
               LostReplyRoadsTest::signInCommands("ben@example.org", "Secret#B2"), toTextNotes,
               {"wait-for-gone Loading"}, textNoteSent("Evening", "Knees itchy"),
               {"wait-for Note saved successfully 30", "snapshot-end", "alert OK"}}),
       [](T test) {
         EXPECT_THAT(test.output, Not(HasSubstr("Too many things")));
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'textNote' AND user_id = "
                              "(SELECT id FROM users WHERE email = 'ben@example.org')"),
                   1);
         EXPECT_EQ(test.records("textNote").size(), 1u) << "Robin's dropped note was never stored";
       },
       nullptr, theFirstHoldsTheMostInDoubtAndASecondEnrols},
      // Robin's note dropped, and 255 more of theirs in doubt; online, their next note is not sent,
      // and the words say where those waiting are and what to do from there.
      {"NoteBeyondTheMostInDoubtIsToldWhereTheOthersWait", Start::enrolled, {Fault::dropped, "POST", noteSave, 1},
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"),
               {"wait-for was not saved. 30", "snapshot-fault", "alert OK"}}),
       joined({toTextNotes, {"wait-for-gone Loading"}, textNoteSent("Evening", "Knees itchy"),
               {"wait-for Too many things you gave are waiting 30", "snapshot-end", "alert OK"}}),
       [](T test) {
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("open those screens while connected to the internet"));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Evening")) << "the note stays on its form";
         EXPECT_EQ(callsMade(test, "POST", noteSave), 1u) << "the note beyond the bound never left";
         EXPECT_TRUE(test.records("textNote").empty());
       },
       nullptr, theFirstHoldsTheMostInDoubt},
  };
}

INSTANTIATE_TEST_SUITE_P(ListedBefore, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(listedBeforeRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
