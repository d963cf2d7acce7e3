/*
 * Declares a read-only list whose screen, table source and view model work on the same data: the
 * view model is shared with the source, so a reload after a reply is enough to show new medicines.
 */
#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/view_controller.h"
#include "src/medications/med_taken_table_source.h"
#include "src/medications/med_taken_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The medicines the participant currently takes, read-only, over the medication questionnaire.
class MedicineListViewController : public platform::UIViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void setUpTableView();
  void loadMedicines();
  void backBtnAction();

  std::shared_ptr<platform::UITableView> medicineListTableView;
  std::shared_ptr<platform::UIButton> backBtn;
  // Must stay declared above tableSource: members are initialised in declaration order, and the
  // source is built from this pointer.
  std::shared_ptr<MedTakenViewModel> viewModel = std::make_shared<MedTakenViewModel>();
  std::shared_ptr<MedTakenTableSource> tableSource = std::make_shared<MedTakenTableSource>(viewModel);
};

}  // namespace app
