// The lost-reply walk's rows of the body map's Keep, which is one act to the participant: the
// area's record first, then its gallery copy. No list of the back end's shows area records, so
// where an area's call got no reply (lost on its way back, or dropped on its way there: the phone
// cannot tell) no read can tell whether the study holds it: the participant hears that no reply
// came and that nothing can check, and decides. Sent again, it goes as first sent, under its key,
// and the Keep is told saved only then; left, nothing of it goes, the gallery copy does, and the
// confirmation names both halves. A copy whose call got no reply goes again only where a read of
// the gallery shows it missing. Kept again after a restart, what the server holds is not sent
// again. Refused at the storage bound, no gallery copy is stored and the refusal is told once, in
// the server's words, with no Retry that cannot cure it.
#include <gmock/gmock.h>

#include "tests/e2e/body_map_keeps.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// The area's save with no reply is told as a photograph that may have been saved, which nothing
// can check, with the participant's choice, and never beside a confirmation that it is kept.
void areaFailureToldAlone(const LostReplyRoadsTest& test) {
  EXPECT_THAT(test.shownAtFault(), HasSubstr("Your photograph of 'Front right thigh' may have been saved"));
  EXPECT_THAT(test.shownAtFault(), HasSubstr("the study's server offers no way to check"));
  EXPECT_THAT(test.shownAtFault(), HasSubstr("the study may keep it twice"));
  EXPECT_THAT(test.shownAtFault(), HasSubstr("[Send Again]"));
  EXPECT_THAT(test.shownAtFault(), HasSubstr("[Don't Send]"));
  EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("saved successfully")));
  EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("is saved")));
}

// What a record of `fields` costs the participant's lists, as the server counts it: its stored
// text and a kilobyte. Stored pictures are named by kind, participant and 32 random hex digits.
std::int64_t listCost(const nlohmann::ordered_json& fields) {
  return static_cast<std::int64_t>(fields.dump().size()) + 1024;
}

// The participant's lists, which hold 24 MiB, filled but for room for the right thigh's gallery
// copy and not for its area's record, which is longer by its image type: the bound refuses the
// area alone, so a gallery copy sent beside it would be stored.
void roomForTheGalleryCopyOnly(const LostReplyRoadsTest& test) {
  const std::string user = std::to_string(test.count("SELECT id FROM users"));
  const std::string named = "_" + user + "_" + std::string(32, 'a') + ".jpg";
  const std::int64_t area = listCost(
      {{"description", "front_right_thigh"}, {"imageType", "AFFECTEDAREAS"}, {"partImage", "affectedImage" + named}});
  const std::int64_t copy =
      listCost({{"description", "front_right_thigh"}, {"studyId", "1"}, {"partImage", "galleryImage" + named}});
  ASSERT_LT(copy, area);
  study_server::Database database(test.folder / "server" / "study.sqlite3");
  database.run("UPDATE users SET record_bytes = ?1", {std::int64_t{24} * 1024 * 1024 - (copy + area) / 2});
}

std::vector<Road> keepRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The area's save reaches the server and its reply is lost: the participant does not send
      // it again, the gallery copy goes, and the confirmation names both halves. The program ends;
      // started again, the participant keeps the same photograph of the same area: asked again,
      // they leave it again, nothing is sent, and the Keep is told as it stands.
      {"BodyMapKeptAgainAfterARestart", Start::enrolled, {Fault::replyLost, "POST", "images/save-affected-image", 1},
       joined({toBodyMap, rightThighKept,
               {"wait-for [Don't Send] 30", "snapshot-fault", "alert Don't Send",
                "wait-for " + areaLeftConfirmation + " 30", "alert OK"}}),
       joined({toBodyMap, rightThighKept, areaLeftThenTheGallery}),
       [](T test) {
         areaFailureToldAlone(test);
         oneOfEach(test, areaLeftConfirmation);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr(areaNotSentAgain));
         EXPECT_EQ(callsMade(test, "POST", "images/save-affected-image"), 1u) << "never sent without a word";
         EXPECT_EQ(callsMade(test, "POST", "affectedAreaImage/saveAffectedAreaImage"), 1u);
       }},
      // The area's save never reaches the server. The phone cannot tell it from a reply lost on
      // its way back, and no read shows areas: told so, the participant sends it again, and it
      // goes as first sent, under its key. Only then is the Keep told saved: one area, one copy.
      {"BodyMapAreaDroppedThenSentAgain", Start::enrolled, {Fault::dropped, "POST", "images/save-affected-image", 1},
       joined({toBodyMap, rightThighKept, alertAnswered("Send Again"), keptWholeThenTheGallery}),
       {},
       [](T test) {
         areaFailureToldAlone(test);
         oneOfEach(test);
         EXPECT_EQ(callsMade(test, "POST", "images/save-affected-image"), 2u) << "the dropped call, then sent again";
         expectKeys(test, "images/save-affected-image", 1);
         std::vector<std::string> bodies;
         for (const auto& arrival : test.failingGateway().arrivals()) {
           if (arrival.path == "/api/images/save-affected-image") {
             EXPECT_TRUE(arrival.keyed) << "under its key";
             bodies.push_back(arrival.body);
           }
         }
         ASSERT_EQ(bodies.size(), 2u);
         EXPECT_EQ(bodies[0], bodies[1]) << "the very request first sent";
         EXPECT_EQ(callsMade(test, "POST", "affectedAreaImage/saveAffectedAreaImage"), 1u);
       }},
      // The same, and the participant does not send it again: nothing of the area goes, the copy
      // does, and the confirmation says the area was not sent again, never that it is saved.
      {"BodyMapAreaDroppedThenLeft", Start::enrolled, {Fault::dropped, "POST", "images/save-affected-image", 1},
       joined({toBodyMap, rightThighKept, alertAnswered("Don't Send"), confirmedThenTheGallery(areaLeftConfirmation)}),
       {},
       [](T test) {
         areaFailureToldAlone(test);
         EXPECT_EQ(callsMade(test, "POST", "images/save-affected-image"), 1u) << "nothing sent without a word";
         EXPECT_TRUE(test.records("affectedImage").empty()) << "the dropped call stored nothing";
         EXPECT_EQ(test.records("galleryImage").size(), 1u);
         EXPECT_EQ(rightThighsInTheGallery(test), 1u);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr(areaLeftConfirmation));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr(areaNotSentAgain));
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Image saved successfully")));
       }},
      // The area is stored, and its gallery copy never reaches the server: the copy's Retry reads
      // the gallery, finds no copy, and sends it as first sent; the gallery shows it once.
      {"BodyMapGalleryCopyDroppedThenRetried", Start::enrolled,
       {Fault::dropped, "POST", "affectedAreaImage/saveAffectedAreaImage", 1},
       joined({toBodyMap, rightThighKept, retryAlert, keptWholeThenTheGallery}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(),
                     HasSubstr("Your gallery copy of the photograph of 'Front right thigh' may have been saved"));
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("Image saved successfully")));
         expectKeys(test, "affectedAreaImage/saveAffectedAreaImage", 1);
         oneOfEach(test);
       }},
      // At the storage bound the area's save is refused: the gallery copy is never sent, and the
      // refusal is told once in the server's words, with OK, since Retry cannot cure it. Nor does
      // OK send the area again: were it sent, it would be held past the program's time-out.
      {"BodyMapKeptAtTheStorageBound", Start::enrolled, {Fault::heldPastTimeOut, "POST", "images/save-affected-image", 2},
       joined({toBodyMap, rightThighKept,
               {"wait-for [OK] 30", "snapshot-fault", "alert OK", "wait-for #rightthighBtn", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr("You have stored as much as the study keeps for one participant"));
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("[Retry]")));
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("You have stored as much"))) << "told once";
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Image saved successfully")));
         EXPECT_TRUE(test.records("affectedImage").empty());
         EXPECT_TRUE(test.records("galleryImage").empty()) << "no gallery copy of a photograph whose area is refused";
         EXPECT_EQ(test.files("galleryImage_"), 0u);
       },
       [](LostReplyRoadsTest& test) {
         test.failingGateway().whenCallComes([&test](const std::string&, const std::string& path) {
           if (path.ends_with("save-affected-image")) roomForTheGalleryCopyOnly(test);
         });
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(BodyMapKeep, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(keepRoads())), roadName);

}  // namespace
}  // namespace e2e
