#pragma once

#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace app {

// The loading indicator a screen puts over its view before a back-end request: indeterminate,
// labelled "Loading" unless the work names itself. Each hide removes the most recent one on that
// view.
void showLoader(const std::shared_ptr<platform::UIView>& view, const std::string& label = "Loading");
void hideLoader(const std::shared_ptr<platform::UIView>& view);

}  // namespace app
