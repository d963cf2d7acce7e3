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

// Kept whole: the gallery's confirmation, then the gallery's month of the photograph.
inline const std::vector<std::string> confirmedThenTheGallery = {
    "wait-for Image saved successfully 30", "snapshot-end", "alert OK", "tap #thumbnailBtn", "wait-for Month 1",
    "tap Month 1", "wait-for-gone Loading", "snapshot-gallery"};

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
// gallery shows the photograph once.
inline void oneOfEach(const LostReplyRoadsTest& test) {
  EXPECT_THAT(test.shownAtEnd(), testing::HasSubstr("Image saved successfully"));
  EXPECT_EQ(rightThighsInTheGallery(test), 1u);
  for (const std::string kind : {"affectedImage", "galleryImage"}) {
    const auto kept = test.records(kind);
    EXPECT_EQ(kept.size(), 1u) << kind << " kept once";
    for (const auto& record : kept) EXPECT_EQ(record.value("description", ""), "front_right_thigh") << kind;
    EXPECT_EQ(test.files(kind + "_"), 1u) << kind;
  }
}

}  // namespace e2e
