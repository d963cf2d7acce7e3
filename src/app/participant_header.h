#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "src/app/side_bar_view_controller.h"

namespace app {

// The avatar, name and welcome line the home, calendar and survey list screens carry on top.
struct ParticipantHeader {
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UILabel> usernameLbl;
  std::shared_ptr<platform::UILabel> welcomeLbl;
};

// A screen's view with the dark top that the home, calendar and survey list share: the menu and
// bell buttons, the avatar, the name and the welcome line, already placed.
struct HeaderScreen {
  std::shared_ptr<platform::UIView> root;
  std::shared_ptr<platform::UIButton> sideMenuBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  ParticipantHeader header;
};
HeaderScreen makeHeaderScreen(const std::string& welcomeText);

// Makes the header screen the screen's view and its views the screen's outlets of the same names.
template <class Screen>
void adoptHeaderScreen(Screen& screen, const HeaderScreen& top) {
  screen.setView(top.root);
  screen.sideMenuBtn = top.sideMenuBtn;
  screen.notificationBtn = top.notificationBtn;
  screen.imageShadowView = top.header.imageShadowView;
  screen.userImageView = top.header.userImageView;
  screen.usernameLbl = top.header.usernameLbl;
  screen.welcomeLbl = top.header.welcomeLbl;
}

// The centred text a list shows when it has nothing to show.
std::shared_ptr<platform::UILabel> makeEmptyStateLabel(const std::string& text);

// Shadow and round white frame of the avatar with the photo from "imageURL" ("childDP" for the
// empty text) and the welcome line in white; then, when "userName" is stored, the name in
// `nameSize` points. Answers false when the name is missing.
bool applyParticipantHeader(const ParticipantHeader& header, platform::CGFloat nameSize);

// Stores the menu as open and presents it, without animation, on the screen's navigation controller.
void presentSideMenu(platform::UIViewController& host, std::weak_ptr<SideBarViewControllerDelegate> delegate);

}  // namespace app
