#include "src/components/component_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/components/custom_web_view_controller.h"
#include "src/components/data_table_view_cell.h"
#include "src/components/drop_down_cell.h"
#include "src/components/ques_table_view_cell.h"

namespace app {

void registerComponentScenes() {
  platform::UIStoryboard::registerScene(CustomWebViewController::storyboardName,
                                        CustomWebViewController::identifier,
                                        [] { return std::make_shared<CustomWebViewController>(); });
  DropDownCell::registerNib();
  QuesTableViewCell::registerNib();
  DataTableViewCell::registerNib();
}

}  // namespace app
