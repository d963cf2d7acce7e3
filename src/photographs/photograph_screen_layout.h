#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "src/components/screen_header.h"

namespace app {

// What every photograph screen is built on: its 390 x 844 view, the panel below the dark header,
// and the header (back button, title, the bell where asked).
struct PhotographScreen {
  std::shared_ptr<platform::UIView> root;
  std::shared_ptr<platform::UIView> bgView;
  ScreenHeader header;
};
// Makes `root` the screen's view, with the panel and the header on it.
PhotographScreen makePhotographScreen(platform::UIViewController& screen, HeaderBell bell,
                                      const std::string& title = "Photographs");

// The Previous and Next buttons at the foot of a screen, added to `root`.
std::pair<std::shared_ptr<platform::UIButton>, std::shared_ptr<platform::UIButton>> makePreviousNextButtons(
    platform::UIView& root);

// The header's title: "Roboto-Bold" 20 in white.
void styleHeaderTitle(platform::UILabel& title);
// An action button: cyan with a white border and title, corner radius 8, "Roboto-Bold" 20.
void styleActionButton(platform::UIButton& button);
// A text of the screen in navy.
void styleNavyText(platform::UILabel& label, const char* font, platform::CGFloat size);

// A stored photograph as the review screens show it: the picture, its caption below, and an
// invisible button over the picture named `identifier`.
struct PhotoTile {
  std::shared_ptr<platform::UIImageView> image;
  std::shared_ptr<platform::UILabel> name;
  std::shared_ptr<platform::UIButton> tap;
};
PhotoTile makePhotoTile(platform::UIView& root, platform::CGRect frame, const std::string& caption,
                        const std::string& identifier);

}  // namespace app
