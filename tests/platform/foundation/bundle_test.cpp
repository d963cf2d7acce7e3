/*
 * Checks how a bundle finds resources below a root folder and reads its Info.json. The fixture
 * writes small files into the test's own data folder, and a Bundle on that folder then searches
 * them or parses the info values. Lookups that find nothing answer nullopt, and an unusable
 * Info.json gives an empty object.
 */
#include "platform/foundation/bundle.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/app_test.h"

namespace {

using platform::Bundle;
namespace fs = std::filesystem;

class BundleTest : public testing_support::AppTest {
 protected:
  fs::path resources() const { return dataFolder() / "resources"; }

  void write(const fs::path& relative, const std::string& contents) const {
    fs::create_directories((resources() / relative).parent_path());
    std::ofstream(resources() / relative, std::ios::binary) << contents;
  }
};

TEST_F(BundleTest, FindsResourcesByNameAndExtensionAtAnyDepth) {
  write("mute.aiff", "AIFF");
  write("sounds/camera_shutter.mp3", "ID3");
  write("images/wave.gif", "GIF89a");
  write("animations/wave.gif", "GIF89a");
  write("images/record.png", "PNG-shallow");
  write("animations/deep/record.png", "PNG-deep");
  Bundle bundle(resources());

  EXPECT_EQ(bundle.path("mute", "aiff"), resources() / "mute.aiff");
  EXPECT_EQ(bundle.path("mute.aiff", ""), resources() / "mute.aiff");
  // The extension may come with or without its dot.
  EXPECT_EQ(bundle.path("camera_shutter", ".mp3"), resources() / "sounds" / "camera_shutter.mp3");
  // animations sorts before images and is searched down to animations/deep before images is
  // entered, so this lookup and the next both end in animations.
  EXPECT_EQ(bundle.path("wave", "gif"), resources() / "animations" / "wave.gif") << "subfolders in name order";
  EXPECT_EQ(bundle.path("record", "png"), resources() / "animations" / "deep" / "record.png")
      << "depth first";
  EXPECT_EQ(bundle.data("camera_shutter", "mp3"), platform::dataFromString("ID3"));

  EXPECT_EQ(bundle.path("camera_shutter", "wav"), std::nullopt);
  EXPECT_EQ(bundle.path("missing", "png"), std::nullopt);
  EXPECT_EQ(bundle.path("", ""), std::nullopt);
  EXPECT_EQ(bundle.path("sounds", ""), std::nullopt) << "a folder is no resource";
  // The path would lead back to the existing mute.aiff, yet a name that climbs out of the folder
  // is refused.
  EXPECT_EQ(bundle.path("../resources/mute", "aiff"), std::nullopt);
  EXPECT_EQ(bundle.data("missing", "png"), std::nullopt);
}

TEST_F(BundleTest, InfoValuesComeFromInfoJson) {
  write("Info.json", R"({"CFBundleShortVersionString": "2.3", "CFBundleVersion": 7})");
  Bundle bundle(resources());
  EXPECT_EQ(bundle.object("CFBundleShortVersionString"), "2.3");
  EXPECT_TRUE(bundle.object("CFBundleVersion").is_number()) << "callers check the type themselves";
  EXPECT_TRUE(bundle.object("CFBundleDisplayName").is_null());

  write("Info.json", "{ not json");
  // The file was rewritten after the first Bundle had read it, so a new one is made to see the
  // broken text.
  EXPECT_EQ(Bundle(resources()).infoDictionary(), nlohmann::json::object());
  EXPECT_EQ(Bundle(dataFolder() / "nowhere").infoDictionary(), nlohmann::json::object());
}

TEST_F(BundleTest, MainBundleIsTheAppsResources) {
  Bundle& main = Bundle::main();
  EXPECT_EQ(main.object("CFBundleShortVersionString"), "1.0");
  EXPECT_EQ(main.object("CFBundleVersion"), "1");
  EXPECT_EQ(main.object("CFBundleDisplayName"), "VELM QIR");
  EXPECT_EQ(main.path("Info", "json"), main.resourcePath() / "Info.json");
}

}  // namespace
