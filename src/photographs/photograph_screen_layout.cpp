/*
 * Builds the views that the photograph screens have in common, on a fixed 390 x 844 frame, and
 * gives them one set of fonts and colours. The make functions attach what they create to the view
 * passed in and return shared pointers, so a caller can still set targets and texts afterwards.
 * The style functions change only the control they are given.
 */
#include "src/photographs/photograph_screen_layout.h"

#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

PhotographScreen makePhotographScreen(platform::UIViewController& screen, HeaderBell bell, const std::string& title) {
  // The initializers follow the field order root, bgView, header. The panel starts at y 100 and is
  // 744 high, ending at 844 with the root.
  PhotographScreen made{std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844}),
                        std::make_shared<platform::UIView>(CGRect{0, 100, 390, 744}),
                        makeScreenHeader(title, "titleLbl", bell)};
  screen.setView(made.root);
  made.root->addSubview(made.bgView);
  // Added after the panel, so the header is drawn above it.
  made.root->addSubview(made.header.view);
  return made;
}

std::pair<std::shared_ptr<platform::UIButton>, std::shared_ptr<platform::UIButton>> makePreviousNextButtons(
    platform::UIView& root) {
  // The pair is centred: 24 + 160 = 184, a gap of 22, then 206 + 160 = 366, which leaves 24 of the
  // 390 on the right.
  auto previous = makeButton(CGRect{24, 712, 160, 52}, "Previous", "prevBtn");
  auto next = makeButton(CGRect{206, 712, 160, 52}, "Next", "nextBtn");
  root.addSubview(previous);
  root.addSubview(next);
  return {previous, next};
}

void styleHeaderTitle(platform::UILabel& title) {
  title.setFont(screenFont("Roboto-Bold", 20));
  title.setTextColor(platform::UIColor::white());
}

void styleActionButton(platform::UIButton& button) {
  styleButton(button, 8, appCyan(), platform::UIColor::white());
  button.titleLabel()->setFont(screenFont("Roboto-Bold", 20));
}

void styleNavyText(platform::UILabel& label, const char* font, platform::CGFloat size) {
  label.setFont(screenFont(font, size));
  label.setTextColor(appNavy());
}

PhotoTile makePhotoTile(platform::UIView& root, CGRect frame, const std::string& caption,
                        const std::string& identifier) {
  PhotoTile tile;
  tile.image = std::make_shared<platform::UIImageView>(frame);
  tile.image->setImage(platform::UIImage::named("placeholderImg"));
  tile.image->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  // The caption sits 2 below the picture: a frame at y 100 with height 120 puts it at y 222.
  tile.name = makeLabel(CGRect{frame.origin.x, frame.origin.y + frame.size.height + 2, frame.size.width, 24}, caption,
                        identifier + "Lbl");
  styleNavyText(*tile.name, "Roboto-Italic", 14);
  tile.tap = makeButton(frame, "", identifier);
  root.addSubview(tile.image);
  root.addSubview(tile.name);
  // The button shares the picture's frame and goes in last, so it lies on top and receives the
  // touches.
  root.addSubview(tile.tap);
  return tile;
}

}  // namespace app
