// One screen with one of each component view, driven through the script host, which draws it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/foundation/measurement.h"
#include "platform/graphics/image.h"
#include "platform/ui/hosts/application_main.h"
#include "platform/ui/storyboard.h"
#include "src/components/circular_progress_bar.h"
#include "src/components/component_scenes.h"
#include "src/components/drop_down.h"
#include "src/components/line_chart.h"
#include "src/components/rk_multi_unit_ruler.h"
#include "src/components/sky_floating_label_text_field.h"
#include "src/components/sky_floating_label_text_field_with_icon.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/snapshot_folder.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::CGRect;
using platform::UnitMass;

class KilogramSource : public RKMultiUnitRulerDataSource {
 public:
  KilogramSource() {
    auto kg = std::make_shared<RKSegmentUnit>("kg", UnitMass::kilograms(), nullptr);
    kg->markerTypes = {std::make_shared<RKRangeMarkerType>(platform::UIColor::white(), platform::CGSize{1, 20}, 1.0f),
                       std::make_shared<RKRangeMarkerType>(platform::UIColor::white(), platform::CGSize{2, 30}, 5.0f)};
    unit = kg;
  }
  std::shared_ptr<RKSegmentUnit> segmentUnit(int) override { return unit; }
  RKRange<float> valueRange(const platform::Dimension&) override { return {0, 105}; }
  int segmentCount() const override { return 1; }
  std::shared_ptr<RKSegmentUnitControlStyle> controlStyle(const platform::Dimension&) override {
    auto style = std::make_shared<RKSegmentUnitControlStyle>();
    style->scrollViewBackgroundColor = platform::UIColor::black();
    return style;
  }
  std::shared_ptr<RKSegmentUnit> unit;
};

class ComponentGalleryController : public platform::UIViewController {
 public:
  void viewDidLoad() override {
    auto root = view();
    root->setBackgroundColor(platform::UIColor::white());
    auto name = SkyFloatingLabelTextField::make(CGRect{20, 60, 350, 50});
    name->setPlaceholder("Name");
    name->setAccessibilityIdentifier("name");
    root->addSubview(name);
    auto email = SkyFloatingLabelTextFieldWithIcon::make(CGRect{20, 120, 350, 50});
    email->setTitle("Email");
    email->setIconText("@");
    email->setErrorMessage("Invalid");
    root->addSubview(email);

    chart = std::make_shared<LineChart>(CGRect{0, 190, 390, 220});
    chart->setDataEntries(std::vector<PointEntry>{{3, "Mon"}, {7, "Tue"}, {4, "Wed"}, {9, "Thu"}, {6, "Fri"}});
    root->addSubview(chart);

    ruler = std::make_shared<RKMultiUnitRuler>(CGRect{20, 430, 350, 140});
    root->addSubview(ruler);
    ruler->setDataSource(source);

    ring = std::make_shared<CircularProgressBar>(CGRect{150, 600, 90, 90});
    root->addSubview(ring);

    dropDown = DropDown::make();
    dropDown->setAnchorView(name);
    dropDown->setBottomOffset({0, 50});
    dropDown->setDataSource({"Patient", "Caregiver"});
  }
  // The ring draws its layers at its first layout, so progress comes once the screen is up.
  void viewDidAppear(bool) override {
    ring->setProgress(0.72, false, 0);
    dropDown->show();
  }

  std::shared_ptr<LineChart> chart;
  std::shared_ptr<RKMultiUnitRuler> ruler;
  std::shared_ptr<KilogramSource> source = std::make_shared<KilogramSource>();
  std::shared_ptr<CircularProgressBar> ring;
  std::shared_ptr<DropDown> dropDown;
};

class ComponentGalleryTest : public platform::UITest {};

TEST_F(ComponentGalleryTest, ScriptedSessionDrawsEveryComponent) {
  registerComponentScenes();
  platform::UIStoryboard::registerScene("Main", "ComponentGallery",
                                        [] { return std::make_shared<ComponentGalleryController>(); });
  platform::UIStoryboard::setInitialScene("Main", "ComponentGallery");
  const auto script = dataFolder() / "gallery.txt";
  const auto picture = testing_support::snapshotPath(dataFolder(), "components-1-gallery");
  // The ring has counted up to its value before the picture.
  std::ofstream(script) << "wait-for 72%\nsnapshot " << picture.string() << "\ntap Caregiver\n";
  std::istringstream input;
  std::ostringstream output, errors;
  ASSERT_EQ(platform::UIApplicationMain({"velm-qir", "--script", script.string()}, nullptr,
                                        platform::HostStreams{input, output, errors}),
            0)
      << errors.str();

  std::ifstream stream(picture, std::ios::binary);
  const platform::Data bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  auto image = platform::UIImage::fromData(bytes);
  ASSERT_TRUE(image);
  const double scale = image->size().width / 390;
  auto at = [&](double x, double y) {
    return testing_support::pixelAt(*image, static_cast<std::size_t>(x * scale), static_cast<std::size_t>(y * scale));
  };
  // The ruler's black scroll area, the ring's green arc at the top, and the drop-down's grey list.
  EXPECT_TRUE(at(60, 470).near({0, 0, 0, 255}, 40)) << at(60, 470);
  EXPECT_TRUE(at(300, 125).near({240, 240, 240, 255}, 10)) << at(300, 125);
  EXPECT_TRUE(at(195, 603).near({0, 129, 0, 255}, 60)) << at(195, 603);
  EXPECT_NE(output.str().find("> tap Caregiver"), std::string::npos);
}

}  // namespace
}  // namespace app
