// Whether a read shows the picture a lost save sent: where to look in the screening review, and
// the bytes compared.
#include <gtest/gtest.h>

#include "platform/security/base64.h"
#include "src/components/screening_photo_list.h"
#include "src/components/sent_picture.h"

namespace app {
namespace {

TEST(SentPicture, IsStoredOnlyAsTheSameBytes) {
  const platform::Data jpeg{0xFF, 0xD8, 0x01, 0x02, 0xFF, 0xD9};
  const auto sent = SentPicture::fromBase64(platform::base64Encode(jpeg));
  ASSERT_TRUE(sent);
  struct Case {
    const char* why;
    platform::Data stored;
    bool isSent;
  };
  const Case cases[] = {
      {"the same bytes", jpeg, true},
      {"one byte other", {0xFF, 0xD8, 0x01, 0x03, 0xFF, 0xD9}, false},
      {"cut short", {0xFF, 0xD8, 0x01, 0x02, 0xFF}, false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(sent->isStoredAs(c.stored), c.isSent) << c.why;
  EXPECT_FALSE(SentPicture::fromBase64("")) << "an empty picture proves nothing";
  EXPECT_FALSE(SentPicture::fromBase64("not base64!")) << "no picture to look for";
}

// The special area's side words are kept under captions of their own; any other description is
// its own caption. A picture of another place, the same bytes or not, is never where a save sent.
TEST(SentPicture, TheScreeningReviewIsSearchedOnlyWhereTheSaveKeptItsPicture) {
  ScreeningAccountModel question;
  question.question = "Demo item S1";
  StudyImage files;
  files.imageURL = "screening";
  files.filename = std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"};
  files.fileDescription = {"Arms and Hands", "Special Areas of Interest (front)", "Special Areas of Interest (back)"};
  ScreeningAccountModel photographs;
  photographs.studyImages = std::vector<StudyImage>{files};
  const std::vector<ScreeningAccountModel> review{question, photographs};
  struct Case {
    const char* description;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"Arms and Hands", {"screening/a.jpg"}},
      {"special_front_body", {"screening/b.jpg"}},
      {"special_back_body", {"screening/c.jpg"}},
      {"Special Areas of Interest (back)", {"screening/c.jpg"}},
      {"Special Areas of Interest", {}},
      {"Face and Neck", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(screeningPhotoPathsFor(review, c.description), c.paths) << c.description;
  EXPECT_TRUE(screeningPhotoPathsFor({photographs}, "Arms and Hands").empty()) << "a review without its answers";
}

}  // namespace
}  // namespace app
