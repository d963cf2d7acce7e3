#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace app {

// The loading indicator a screen puts over its view before a back-end request: indeterminate,
// labelled "Loading". Each hide removes the most recent one on that view.
void showLoader(const std::shared_ptr<platform::UIView>& view);
void hideLoader(const std::shared_ptr<platform::UIView>& view);

}  // namespace app
