#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/view.h"

namespace app {

// The dark band across the top of a screen: a back button, the title in bold
// white, and, where the screen has one, the bell button.
struct ScreenHeader {
  std::shared_ptr<platform::UIView> view;
  std::shared_ptr<platform::UIButton> backButton;
  std::shared_ptr<platform::UILabel> title;
  std::shared_ptr<platform::UIButton> notificationButton;
};

enum class HeaderBell { none, shown };

// The survey screens' band is a little taller, navy, with the title centred and styled by the
// screen.
enum class HeaderLook { standard, survey };

// Identifiers: "backBtn", `titleIdentifier`, "notificationBtn".
ScreenHeader makeScreenHeader(const std::string& title, const std::string& titleIdentifier, HeaderBell bell,
                              HeaderLook look = HeaderLook::standard);

// A field of these screens: navy text, holding the empty text as a scene's fields do.
std::shared_ptr<platform::UITextField> makeEntryField(platform::CGRect frame, const std::string& identifier);

}  // namespace app
