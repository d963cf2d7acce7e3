/*
 * Ties the web viewer and three cells to the names they are made by, so it has to run before one
 * of them is asked for by name.
 */
#include "src/components/component_scenes.h"

#include "src/components/custom_web_view_controller.h"
#include "src/components/data_table_view_cell.h"
#include "src/components/drop_down_cell.h"
#include "src/components/ques_table_view_cell.h"
#include "src/base/screen_registration.h"

namespace app {

void registerComponentScenes() {
  registerScreen<CustomWebViewController>(CustomWebViewController::storyboardName, CustomWebViewController::identifier);
  DropDownCell::registerNib();
  QuesTableViewCell::registerNib();
  DataTableViewCell::registerNib();
}

}  // namespace app
