#pragma once

// What the walks of the body map's Keep share: the way to the body map, the library's photograph
// of the right thigh kept in the gallery, the gallery's confirmation, and the check that the
// server holds the photograph once, as its area's record and its gallery copy.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {

inline const std::vector<std::string> toBodyMap = {"tap Body Map", "wait-for NEXT", "tap NEXT"};

// The library's photograph of the right thigh kept in the gallery.
inline const std::vector<std::string> rightThighKept =
    joined({bodyMapLibraryPhotograph("#rightthighBtn"), {"alert Keep (Save to Gallery)"}});

// The confirmation of a Keep whose area the participant left in doubt: the copy saved, and the
// area not sent again, each named.
inline const std::string areaLeftConfirmation = "Your gallery copy of the photograph of 'Front right thigh' is saved";
inline const std::string areaNotSentAgain = "Your photograph of 'Front right thigh' was not sent again";

// The Keep's confirmation, `words`, then the gallery's month of the photograph.
inline std::vector<std::string> confirmedThenTheGallery(const std::string& words) {
  return {"wait-for " + words + " 30", "snapshot-end", "alert OK", "tap #thumbnailBtn", "wait-for \"Month 1\"",
          "tap Month 1", "wait-for-gone Loading", "snapshot-gallery"};
}
// A start after the program ended with the right thigh's area in doubt, from the passcode on (a
// row's `restartEndsAtThePasscode`): it is named, as a photograph no longer on the phone, and
// left, before the health question and the home tab.
inline std::vector<std::string> leftBehindNamed(const std::string& half) {
  return {"wait-for Your " + half + " of 'Front right thigh' may have been saved 30", "snapshot-named", "alert OK",
          "wait-for Apple health", "alert NO", "wait-for POEM"};
}
inline const std::vector<std::string> areaLeftBehindNamed = leftBehindNamed("photograph");
// Kept whole: the gallery's confirmation, then the gallery's month of the photograph.
inline const std::vector<std::string> keptWholeThenTheGallery = confirmedThenTheGallery("Image saved successfully");
// Asked about an area in doubt, the participant does not send it again: the Keep goes on with its
// copy, and its confirmation names both halves.
inline const std::vector<std::string> areaLeftThenTheGallery =
    joined({{"wait-for [Don't Send] 30", "alert Don't Send"}, confirmedThenTheGallery(areaLeftConfirmation)});

// How many photographs of the right thigh the gallery's month showed at the row's gallery picture.
inline std::size_t rightThighsInTheGallery(const LostReplyRoadsTest& test) {
  const std::string& shown = test.output;
  const auto start = shown.find("walk-" + test.GetParam().name + "-gallery");
  const auto end = shown.find("\n> ", start);
  std::size_t found = 0;
  for (auto at = shown.find("Front right thigh", start); start != std::string::npos && at < end;
       at = shown.find("Front right thigh", at + 1)) {
    ++found;
  }
  return found;
}

// The area's record and the gallery image, each stored once with a file of its own, and the
// gallery shows the photograph once; the Keep was confirmed at the end as `confirmation`.
inline void oneOfEach(const LostReplyRoadsTest& test, const std::string& confirmation = "Image saved successfully") {
  EXPECT_THAT(test.shownAtEnd(), testing::HasSubstr(confirmation));
  EXPECT_EQ(rightThighsInTheGallery(test), 1u);
  for (const std::string kind : {"affectedImage", "galleryImage"}) {
    const auto kept = test.records(kind);
    EXPECT_EQ(kept.size(), 1u) << kind << " kept once";
    for (const auto& record : kept) EXPECT_EQ(record.value("description", ""), "front_right_thigh") << kind;
    EXPECT_EQ(test.files(kind + "_"), 1u) << kind;
  }
}

}  // namespace e2e
