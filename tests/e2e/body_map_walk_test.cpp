// The body map walked through the program's screens against the study server: three camera
// photographs kept (to the diary, to an adverse event and in the gallery), the participant tapping
// Back while each is being handed on. Every one reaches the server and its destination.
#include <gmock/gmock.h>

#include <filesystem>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;

class BodyMapWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "rosa@example.org";
  static constexpr const char* password = "Secret#91";

  // The affected-area photographs' files in the server's folder.
  std::size_t affectedPhotographFiles() const {
    std::size_t count = 0;
    if (!std::filesystem::exists(folder / "server" / "files")) return count;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "server" / "files")) {
      if (entry.path().filename().string().starts_with("affectedImage_")) ++count;
    }
    return count;
  }
};

// The camera's photograph of an area, up to its destination sheet.
std::vector<std::string> photographOf(const std::string& area) {
  return {"tap " + area,          "wait-for Select Option", "alert Camera",   "wait-for Take Picture",
          "tap #timerSelectionBtn", "tap Off",              "tap Take Picture", "wait-for Use Photo",
          "tap Use Photo",        "wait-for Keep (Save to Gallery)"};
}

TEST_F(BodyMapWalkTest, BackDuringTheHandOverLosesNoKeptPhotograph) {
  enrolThroughTheServer(email, password);
  std::vector<std::string> script = firstStart(email, password);
  const auto add = [&script](const std::vector<std::string>& commands) {
    script.insert(script.end(), commands.begin(), commands.end());
  };
  add({"tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn"});
  // Back right after the camera closes: the body map stays under its loader until the diary or the
  // report has opened with the photograph, and that screen's Back returns to the body map.
  add(photographOf("#rightthighBtn"));
  add({"alert Keep and attach to My Diary", "tap #backBtn", "wait-for #rightthighBtn", snapshot("body-map-1-after-diary")});
  add(photographOf("#leftUpperArmBtn"));
  add({"alert Keep and start adverse event.", "tap #backBtn", "wait-for #rightthighBtn"});
  // The gallery's copy ends in the server's confirmation on the body map.
  add(photographOf("#headBodySectionBtn"));
  add({"alert Keep (Save to Gallery)", "wait-for Image saved successfully", snapshot("body-map-2-kept-in-gallery"),
       "alert OK", "tap #backBtn", "wait-for NEXT"});
  ASSERT_EQ(walk(lines(script)), 0) << output;
  // Back closed the diary that had opened over the body map, not the body map.
  EXPECT_THAT(screenAfter("tap #backBtn"), HasSubstr("[CameraViewController > SelectAffectedAreaViewController]"));

  const auto kept = storedRecords("affectedImage");
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0]["description"], "front_right_thigh");
  EXPECT_EQ(kept[1]["description"], "front_left_upper_arm");
  EXPECT_EQ(kept[2]["description"], "front_head");
  EXPECT_EQ(affectedPhotographFiles(), 3u) << "each kept photograph is a file of its own";
  const auto gallery = storedRecords("galleryImage");
  ASSERT_EQ(gallery.size(), 1u);
  EXPECT_EQ(gallery[0]["description"], "front_head");
}

}  // namespace
}  // namespace e2e
