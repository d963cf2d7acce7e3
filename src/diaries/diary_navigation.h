#pragma once

#include "platform/ui/view_controller.h"

namespace app {

// The back and bell actions the diary's child screens share: back clears `isFromSideMenu` and
// pops the screen; the bell sets it and pushes the notification list.
void leaveDiaryScreen(platform::UIViewController& screen);
void openNotificationList(platform::UIViewController& screen);

}  // namespace app
