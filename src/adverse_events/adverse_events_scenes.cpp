#include "src/adverse_events/adverse_events_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/adverse_events/add_side_effect_view_controller.h"
#include "src/adverse_events/add_view_edit_side_effect_view_controller.h"
#include "src/adverse_events/photo_table_view_cell.h"
#include "src/adverse_events/side_effect_list_view_controller.h"
#include "src/adverse_events/side_effect_table_view_cell.h"
#include "src/adverse_events/view_side_effect_table_view_cell.h"
#include "src/adverse_events/view_side_effect_view_controller.h"
#include "src/components/answer_cell_nib.h"

namespace app {

namespace {

template <class Screen>
void registerSideEffectScene(const char* identifier) {
  platform::UIStoryboard::registerScene("SideEffect", identifier, [] { return std::make_shared<Screen>(); });
}

}  // namespace

void registerAdverseEventsScenes() {
  registerSideEffectScene<SideEffectListViewController>("SideEffectListViewController");
  registerSideEffectScene<AddSideEffectViewController>("AddSideEffectViewController");
  registerSideEffectScene<ViewSideEffectViewController>("ViewSideEffectViewController");
  registerSideEffectScene<AddViewEditSideEffectViewController>("AddViewEditSideEffectViewController");
  registerAnswerCellNib<SideEffectTableViewCell>(SideEffectTableViewCell::nibName);
  registerAnswerCellNib<ViewSideEffectTableViewCell>(ViewSideEffectTableViewCell::nibName);
  registerAnswerCellNib<PhotoTableViewCell>(PhotoTableViewCell::nibName);
}

}  // namespace app
