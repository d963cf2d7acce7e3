// The body map's Keep whose halves got no reply, given again as the alerts say, with the study's
// keys and without: what the server holds is never sent again. An area in doubt goes again only on
// the participant's word, since no list of the back end's shows areas, and that doubt outlasts a
// start and every other Keep; a gallery copy in doubt goes again only where a read of the gallery
// shows it missing, and a read that fails sends nothing.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/e2e/body_map_keeps.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* bodyMapAreaSave = "images/save-affected-image";
constexpr const char* bodyMapCopySave = "affectedAreaImage/saveAffectedAreaImage";
constexpr const char* bodyMapGalleryMonths = "affectedAreaImage/getImageMonthsAndStatusForQir";

const std::string thighAreaMayBeSaved = "Your photograph of 'Front right thigh' may have been saved";
const std::string thighCopyMayBeSaved = "Your gallery copy of the photograph of 'Front right thigh' may have been saved";

// `count` other photographs kept in the gallery: the library's photographs but the second, each of
// every area on the front but the right thigh, a Keep of its own each.
std::vector<std::string> otherBodyMapKeeps(std::size_t count) {
  const char* const areas[] = {"#headBodySectionBtn",       "#upperFrontBodySectionBtn", "#lowerButtocksBtn",
                               "#genitaliaSectionBtn",      "#rightlowerLegBtn",         "#leftlowerLegBtn",
                               "#leftthighBtn",             "#rightFootSectionBtn",      "#leftFootSectionBtn",
                               "#leftUpperArmBtn",          "#rightUpperArmBtn",         "#leftLowerArmBtn",
                               "#rightLowerArmBtn",         "#leftHandFrontSectionBtn",  "#rightHandFrontSectionBtn"};
  std::vector<std::string> steps;
  std::size_t kept = 0;
  for (const int photo : {1, 3, 4, 5, 6}) {
    for (const std::string area : areas) {
      if (kept++ == count) return steps;
      steps.insert(steps.end(), {"wait-for " + area, "tap " + area, "wait-for Select Option", "alert Gallery",
                                 "wait-for #photoLibraryGrid", "tap #libraryPhoto" + std::to_string(photo),
                                 "wait-for Keep (Save to Gallery)", "alert Keep (Save to Gallery)",
                                 "wait-for Image saved successfully 30", "alert OK", "wait-for-gone Loading"});
    }
  }
  return steps;
}

std::vector<Road> bodyMapReadBackRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The area's reply is lost; the participant does not send it again, so the Keep goes on with
      // the gallery copy, which the server stores after the phone gave up on it; that Retry's read
      // of the gallery is dropped; the next Retry reads the gallery, finds the copy by its bytes,
      // and tells it saved, beside the area not sent again. Each half went once.
      {"BodyMapAreaAndCopyLostAndTheReadLostGivenAgain", Start::enrolled, {Fault::replyLost, "POST", bodyMapAreaSave, 1},
       joined({toBodyMap, rightThighKept,
               {"wait-for [Don't Send] 30", "snapshot-fault", "alert Don't Send",
                "wait-for " + thighCopyMayBeSaved + " 30",
                "snapshot-copylost", "alert Retry", "wait-for-gone Loading", "wait-for " + thighCopyMayBeSaved + " 30",
                "snapshot-readlost", "alert Retry"},
               confirmedThenTheGallery(areaLeftConfirmation)}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr(thighAreaMayBeSaved));
         EXPECT_THAT(test.shownAtFault(), HasSubstr("offers no way to check"));
         for (const char* step : {"copylost", "readlost"}) {
           EXPECT_THAT(test.shownAt(step), HasSubstr("checks what the study holds")) << step;
           EXPECT_THAT(test.shownAt(step), Not(HasSubstr("Image saved successfully"))) << step;
         }
         EXPECT_EQ(callsMade(test, "POST", bodyMapAreaSave), 1u) << "an area whose reply was lost goes once";
         EXPECT_EQ(callsMade(test, "POST", bodyMapCopySave), 1u) << "the copy the read found goes once";
         EXPECT_EQ(callsMade(test, "GET", bodyMapGalleryMonths), 3u)
             << "the dropped read, the one that found the copy, and the gallery's own list";
         expectKeys(test, bodyMapAreaSave, 1);
         expectKeys(test, bodyMapCopySave, 1);
         oneOfEach(test, areaLeftConfirmation);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr(areaNotSentAgain));
       },
       nullptr, nullptr,
       {{Fault::heldPastTimeOut, "POST", bodyMapCopySave, 1}, {Fault::dropped, "GET", bodyMapGalleryMonths, 1}}},
      // The area's reply is lost and the program ends. Started again, the area is named and left;
      // the participant keeps 64 other photographs (128 halves, past the 64 settled things the
      // phone keeps beside those in doubt or left), then the same photograph of the same area: its
      // area, which the study may hold, is asked about and not sent again, and its gallery copy,
      // which never left, goes. One area of the right thigh.
      {"BodyMapAreaInDoubtOutlastsAStartAndSixtyFourOtherKeeps", Start::enrolled,
       {Fault::replyLost, "POST", bodyMapAreaSave, 1},
       joined({toBodyMap, rightThighKept, {"wait-for [Don't Send] 30", "snapshot-fault"}}),
       joined({areaLeftBehindNamed, toBodyMap, otherBodyMapKeeps(64), rightThighKept, areaLeftThenTheGallery}),
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr(thighAreaMayBeSaved));
         const auto thighs = [&test](const char* kind) {
           std::size_t found = 0;
           for (const auto& kept : test.records(kind)) {
             found += kept.value("description", "") == "front_right_thigh" ? 1 : 0;
           }
           return found;
         };
         EXPECT_EQ(thighs("affectedImage"), 1u) << "the area in doubt was sent again";
         EXPECT_EQ(thighs("galleryImage"), 1u);
         EXPECT_EQ(test.records("affectedImage").size(), 65u);
         EXPECT_EQ(test.records("galleryImage").size(), 65u);
         EXPECT_EQ(callsMade(test, "POST", bodyMapAreaSave), 65u);
         expectKeys(test, bodyMapAreaSave, 65);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr(areaLeftConfirmation));
       },
       nullptr, nullptr, {}, nullptr, 0, true},
  };
}

INSTANTIATE_TEST_SUITE_P(BodyMapReadBack, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(bodyMapReadBackRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
