/*
 * Builds a header band and a text entry field for screens. The header is laid out in fixed
 * coordinates for a 390-point width and returned with its parts already added to the band, so a
 * caller has only the band itself to place.
 */
#include "src/components/screen_header.h"

#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

ScreenHeader makeScreenHeader(const std::string& title, const std::string& titleIdentifier, HeaderBell bell,
                              HeaderLook look) {
  ScreenHeader header;
  // This branch returns before `bell` is read, so a survey header has a null `notificationButton`
  // whatever the caller asked for.
  if (look == HeaderLook::survey) {
    header.view = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 104});
    header.view->setBackgroundColor(appNavy());
    header.backButton = makeBackButton();
    header.backButton->setFrame(CGRect{8, 56, 64, 40});
    // 76 + 238 / 2 = 195, the middle of the 390-point band, so the text is centred in it.
    header.title = makeLabel(CGRect{76, 52, 238, 48}, title, titleIdentifier);
    header.title->setTextAlignment(platform::NSTextAlignment::center);
    header.view->addSubview(header.backButton);
    header.view->addSubview(header.title);
    return header;
  }
  header.view = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 100});
  header.view->setBackgroundColor(appDarkBlue());
  header.backButton = makeBackButton();
  // With the bell the title ends at 84 + 190 = 274, 6 points short of the button at 280; without
  // it the title runs on to 374.
  header.title = makeLabel(CGRect{84, 50, bell == HeaderBell::shown ? 190.0 : 290.0, 36}, title, titleIdentifier);
  header.title->setFont(screenFont("Roboto-Bold", 20));
  header.title->setTextColor(platform::UIColor::white());
  header.view->addSubview(header.backButton);
  header.view->addSubview(header.title);
  if (bell == HeaderBell::shown) {
    header.notificationButton = makeButton(CGRect{280, 50, 102, 36}, "Alerts", "notificationBtn");
    header.view->addSubview(header.notificationButton);
  }
  return header;
}

std::shared_ptr<platform::UITextField> makeEntryField(CGRect frame, const std::string& identifier) {
  auto field = std::make_shared<platform::UITextField>(frame);
  field->setText("");
  field->textColor = appNavy();
  padLeft(*field);
  field->setAccessibilityIdentifier(identifier);
  return field;
}

}  // namespace app
