/*
 * Registers the four screens of the "SideEffect" storyboard and the three cell nibs of their rows
 * under the names used to look them up. The names are plain strings which the compiler cannot
 * check: editAction pushes "SideEffect" with "AddViewEditSideEffectViewController", so that pair
 * must stay the same here and there.
 */
#include "src/adverse_events/adverse_events_scenes.h"

#include "src/adverse_events/add_side_effect_view_controller.h"
#include "src/adverse_events/add_view_edit_side_effect_view_controller.h"
#include "src/adverse_events/photo_table_view_cell.h"
#include "src/adverse_events/side_effect_list_view_controller.h"
#include "src/adverse_events/side_effect_table_view_cell.h"
#include "src/adverse_events/view_side_effect_table_view_cell.h"
#include "src/adverse_events/view_side_effect_view_controller.h"
#include "src/components/answer_cell_nib.h"
#include "src/base/screen_registration.h"

namespace app {

void registerAdverseEventsScenes() {
  registerScreen<SideEffectListViewController>("SideEffect", "SideEffectListViewController");
  registerScreen<AddSideEffectViewController>("SideEffect", "AddSideEffectViewController");
  registerScreen<ViewSideEffectViewController>("SideEffect", "ViewSideEffectViewController");
  registerScreen<AddViewEditSideEffectViewController>("SideEffect", "AddViewEditSideEffectViewController");
  // Each nib name comes from the cell class itself, so renaming one needs no change here.
  registerAnswerCellNib<SideEffectTableViewCell>(SideEffectTableViewCell::nibName);
  registerAnswerCellNib<ViewSideEffectTableViewCell>(ViewSideEffectTableViewCell::nibName);
  registerAnswerCellNib<PhotoTableViewCell>(PhotoTableViewCell::nibName);
}

}  // namespace app
