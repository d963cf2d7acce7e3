#include <gtest/gtest.h>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/image.h"
#include "platform/ui/rendering/snapshot.h"
#include "src/components/component_scenes.h"
#include "src/components/drop_down.h"
#include "src/components/keyboard_listener.h"
#include "src/components/sky_floating_label_text_field_with_icon.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/snapshot_folder.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using testing_support::pixelAt;
using testing_support::Rgba;

class ComponentsSnapshotTest : public platform::UITest {};

// A screen with a field in error and an open drop-down, drawn to a PNG.
TEST_F(ComponentsSnapshotTest, FieldInErrorAndOpenDropDownDraw) {
  useTestClock();
  registerComponentScenes();
  DropDown::startListeningToKeyboard();
  platform::NotificationCenter::defaultCenter().post(keyboardWillHideNotification);
  window->setBackgroundColor(platform::UIColor::white());

  auto field = SkyFloatingLabelTextFieldWithIcon::make({{20, 100}, {300, 60}});
  field->setTitle("Email");
  field->setIconText("@");
  window->addSubview(field);
  field->setErrorMessage("Invalid");

  auto dropDown = DropDown::make();
  dropDown->setAnchorView(field);
  dropDown->setBottomOffset({0, 60});
  dropDown->setDataSource({"Patient", "Caregiver"});
  ASSERT_TRUE(dropDown->show().first);
  platform::RunLoop::main().runFor(1);

  ASSERT_TRUE(platform::renderSnapshot(*window, testing_support::snapshotPath(dataFolder(), "components-2-field-and-list")));
  auto image = platform::snapshotImage(*window);
  ASSERT_TRUE(image);
  auto at = [&](double x, double y) {
    return pixelAt(*image, static_cast<std::size_t>(x * image->scale()), static_cast<std::size_t>(y * image->scale()));
  };
  // The error line along the field's bottom edge is red.
  EXPECT_TRUE(at(150, 159.5).near(Rgba{255, 0, 0, 255}, 40)) << at(150, 159.5);
  // The list under the field shows its light grey background (0.94) away from the text.
  EXPECT_TRUE(at(210, 200).near(Rgba{240, 240, 240, 255}, 6)) << at(210, 200);
  // Above everything, the window stays white.
  EXPECT_TRUE(at(200, 40).near(Rgba{255, 255, 255, 255}, 2)) << at(200, 40);
}

}  // namespace
}  // namespace app
