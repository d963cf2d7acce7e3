// A thing given ends: the participant's "Don't Send" is an end, and so is a program that ended with
// a thing in doubt, told at the next start. Walked with the study's keys and without, each row
// reading the server's database. An area from the camera left by Don't Send is told in words the
// participant can follow (the photograph cannot be kept again: take a new one), and three hundred
// Keeps left so hold no room: the next Keep is stored. A Keep's gallery copy accepted beside an
// area left stays known past the back end's two days: the same Keep then sends no second copy. An
// area in doubt when the program is killed is named at the next start. An area left is named no
// more when the participant signs out.
#include <gmock/gmock.h>

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "tests/e2e/body_map_keeps.h"
#include "tests/e2e/kill_points.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* areaSave = "images/save-affected-image";
constexpr const char* copySave = "affectedAreaImage/saveAffectedAreaImage";
constexpr int keepsLeft = 300;

// The camera's photograph of the right thigh kept in the gallery, its area's reply lost, and left:
// the Keep's confirmation is the row's "fault" picture.
const std::vector<std::string> cameraThighLeft =
    joined({toBodyMap, bodyMapPhotograph("#rightthighBtn"),
            {"alert Keep (Save to Gallery)", "wait-for [Don't Send] 30", "alert Don't Send",
             "wait-for " + areaLeftConfirmation + " 30", "snapshot-fault", "alert OK"}});

// The kept keys as the phone wrote them.
nlohmann::json keptKeys(const LostReplyRoadsTest& test) {
  std::ifstream stored(test.phoneFolder() / "Library" / "kept-keys.json");
  return nlohmann::json::parse(stored, nullptr, false);
}
void writeKeptKeys(const LostReplyRoadsTest& test, const nlohmann::json& kept) {
  std::ofstream(test.phoneFolder() / "Library" / "kept-keys.json", std::ios::trunc) << kept.dump();
}

// The camera photographs the phone holds for Keeps not ended, in every participant's place.
std::size_t photographsHeld(const LostReplyRoadsTest& test) {
  std::size_t held = 0;
  std::error_code ignored;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(test.phoneFolder() / "Library" / "Held photographs", ignored)) {
    held += entry.is_regular_file(ignored) ? 1 : 0;
  }
  return held;
}

// A digest written as the phone names things, its last digits made `number`'s.
std::string renumbered(std::string digest, int number) {
  const std::string digits = std::to_string(100000 + number);
  digest.replace(digest.size() - digits.size(), digits.size(), digits);
  return digest;
}

// Both halves of the Keep just left, written again as `keepsLeft` more Keeps, each of its own area
// and photograph, as if each had been left the same way.
void keepsLeftBeforeTheRestart(LostReplyRoadsTest& test) {
  auto kept = keptKeys(test);
  ASSERT_TRUE(kept.contains("keys")) << kept.dump();
  std::vector<nlohmann::json> halves;
  for (const auto& entry : kept["keys"]) {
    if (entry.contains("together")) halves.push_back(entry);
  }
  ASSERT_EQ(halves.size(), 2u) << kept.dump();
  for (int keep = 1; keep <= keepsLeft; ++keep) {
    for (auto half : halves) {
      half["thing"] = renumbered(half["thing"].get<std::string>(), keep);
      half["together"] = renumbered(half["together"].get<std::string>(), keep);
      kept["keys"].push_back(half);
    }
  }
  writeKeptKeys(test, kept);
}

// The phone off past the back end's two days: every key it keeps was made that long before.
void keptKeysTwoDaysOld(LostReplyRoadsTest& test) {
  auto kept = keptKeys(test);
  ASSERT_TRUE(kept.contains("keys")) << kept.dump();
  for (auto& entry : kept["keys"]) entry["madeAt"] = entry["madeAt"].get<double>() - (2 * 24 * 60 + 1) * 60;
  writeKeptKeys(test, kept);
}

std::vector<Road> thingsLeftRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // Left, the camera's area is told as what it is: the study may not have it, and the
      // photograph cannot be kept again, only taken anew. Three hundred Keeps left as it was hold
      // no room for things in doubt: after a restart the head's photograph is stored whole.
      {"CameraAreaLeftThenThreeHundredKeepsLeftAndAnotherKept", Start::enrolled, {Fault::replyLost, "POST", areaSave, 1},
       cameraThighLeft,
       joined({toBodyMap, bodyMapPhotograph("#headBodySectionBtn"),
               {"alert Keep (Save to Gallery)", "wait-for Image saved successfully 30", "snapshot-end", "alert OK"}}),
       [](T test) {
         const std::string left = test.shownAtFault();
         EXPECT_THAT(left, HasSubstr(areaNotSentAgain));
         EXPECT_THAT(left, HasSubstr("so it may not have it"));
         EXPECT_THAT(left, HasSubstr("This photograph cannot be kept again"));
         EXPECT_THAT(left, HasSubstr("take a new photograph"));
         EXPECT_THAT(left, Not(HasSubstr("Keep the same photograph"))) << "words that cannot be followed";
         EXPECT_THAT(test.output, Not(HasSubstr("Too many things")));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Image saved successfully"));
         std::vector<std::string> areas;
         for (const auto& kept : test.records("affectedImage")) areas.push_back(kept.value("description", ""));
         EXPECT_THAT(areas, testing::ElementsAre("front_right_thigh", "front_head")) << "the lost reply's, then the head";
         EXPECT_EQ(test.records("galleryImage").size(), 2u);
         EXPECT_EQ(callsMade(test, "POST", areaSave), 2u) << "the area left never went again";
       },
       nullptr, keepsLeftBeforeTheRestart},
      // The library's photograph kept, its area's reply lost and left, its gallery copy accepted.
      // The phone stays off past the back end's two days; the same photograph kept again: its area
      // is asked about and left again, and the copy the server holds is not sent again.
      {"KeepsCopyKnownPastTwoDaysBesideItsAreaLeft", Start::enrolled, {Fault::replyLost, "POST", areaSave, 1},
       joined({toBodyMap, rightThighKept, alertAnswered("Don't Send"),
               {"wait-for " + areaLeftConfirmation + " 30", "alert OK"}}),
       joined({toBodyMap, rightThighKept, areaLeftThenTheGallery}),
       [](T test) {
         oneOfEach(test, areaLeftConfirmation);
         EXPECT_EQ(callsMade(test, "POST", copySave), 1u) << "the copy went once";
         EXPECT_EQ(callsMade(test, "POST", areaSave), 1u) << "the area left went once";
       },
       nullptr, keptKeysTwoDaysOld},
      // Left by Don't Send, the area has had its end: signed out by the lock over the body map (the
      // participant's own sign-out, as the side menu's Logout), the sign-in screen names nothing of it.
      {"AreaLeftThenSignedOutNamesNothingOfIt", Start::enrolled, {Fault::replyLost, "POST", areaSave, 1},
       joined({toBodyMap, rightThighKept, alertAnswered("Don't Send"),
               {"wait-for " + areaLeftConfirmation + " 30", "alert OK", "wait-for #rightthighBtn", "background 600",
                "wait-for Enter personal passcode", "tap Sign out", "wait-for #logInButton", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("LoginViewController"));
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Front right thigh"))) << "named again after its end";
         EXPECT_EQ(test.records("affectedImage").size(), 1u);
         EXPECT_EQ(callsMade(test, "POST", areaSave), 1u) << "the area left never went again";
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(ThingsLeft, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(thingsLeftRoads())),
                         roadName);

// The program killed with a camera photograph's area in doubt, its question on screen: the next
// start names it and leaves it, in words true for a photograph whose bytes the phone holds, and the
// body map offers that photograph to be kept again, asking about the area before it goes.
class AreaInDoubtAtAKillWalkTest : public LostReplyRoadsTest {};

TEST_P(AreaInDoubtAtAKillWalkTest, IsNamedAtTheNextStart) {
  const Road& road = GetParam();
  failTheCall(road.failed);
  const auto log = folder / "kill-points.log";
  const std::vector<std::string> settings = programSettings;
  programSettings = killAtFileChange(VELM_KILL_AT_FILE_CHANGE, log, "area-kill-armed", 1);
  programSettings.insert(programSettings.end(), settings.begin(), settings.end());
  // The question's Don't Send is the kill's moment: its first change to a file never happens.
  EXPECT_NE(walk(scriptOf(firstStart(email, password),
                          joined({toBodyMap, bodyMapPhotograph("#rightthighBtn"),
                                  {"alert Keep (Save to Gallery)", "wait-for [Don't Send] 30", "snapshot-fault",
                                   snapshot("area-kill-armed"), "alert Don't Send", "wait-for NEVER SHOWN 30"}}))),
            0);
  programSettings = settings;
  ASSERT_FALSE(killPointsIn(log).empty()) << "the program was killed at a change to its files";
  firstWalkFault = printedAt(road.name + "-fault");
  EXPECT_THAT(shownAtFault(), HasSubstr("Your photograph of 'Front right thigh' may have been saved"));

  EXPECT_EQ(walk(scriptOf(secondStart(),
                          joined({{"wait-for may have been saved 30", "snapshot-end", "alert OK", "wait-for Apple health",
                                   "alert NO", "wait-for POEM", "snapshot-after"},
                                  toBodyMap,
                                  {"wait-for Keep (Save to Gallery)", "snapshot-offered", "alert Keep (Save to Gallery)",
                                   "wait-for [Don't Send] 30", "alert Don't Send",
                                   "wait-for " + areaLeftConfirmation + " 30", "alert OK"}}))),
            0)
      << whereItStopped();
  const std::string named = shownAtEnd();
  EXPECT_THAT(named, HasSubstr("Your photograph of 'Front right thigh' may have been saved"));
  EXPECT_THAT(named, HasSubstr("The app closed before a reply came"));
  EXPECT_THAT(named, HasSubstr("The photograph is kept on this phone: open the Body Map to keep it again."));
  EXPECT_THAT(shownAt("after"), Not(HasSubstr("may have been saved"))) << "told once";
  EXPECT_EQ(records("affectedImage").size(), 1u) << "the lost reply's area, never sent again";
  EXPECT_EQ(records("galleryImage").size(), 1u) << "the copy, which the kill kept from leaving, goes with the Keep";
  EXPECT_EQ(callsMade(*this, "POST", areaSave), 1u);
  EXPECT_EQ(photographsHeld(*this), 0u) << "the Keep ended, its bytes go";
  const auto kept = keptKeys(*this);
  ASSERT_TRUE(kept.contains("keys")) << kept.dump();
  for (const auto& entry : kept["keys"]) EXPECT_FALSE(entry.value("inDoubt", false)) << "told, it is left";
}

INSTANTIATE_TEST_SUITE_P(
    ThingsLeft, AreaInDoubtAtAKillWalkTest,
    testing::ValuesIn(onBothBackEnds({{"AreaInDoubtAtAKill", Start::enrolled, {Fault::replyLost, "POST", areaSave, 1},
                                       {}, {}, [](const LostReplyRoadsTest&) {}, nullptr, nullptr, {}, nullptr, 0,
                                       true}})),
    roadName);

}  // namespace
}  // namespace e2e
