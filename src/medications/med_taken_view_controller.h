#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/medications/med_taken_table_source.h"
#include "src/medications/med_taken_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's medications in two segments, current and archived; a current one opens its
// detail, and the add button starts the medication questionnaire for a chosen kind.
class MedTakenViewController : public BaseViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void fetchMedications();
  void setUpView();
  void segmentChanged();
  void setUpTableView();
  void openMedicationSurvey(const std::string& typeName, const std::string& typeId);
  void showMedicationTypes();
  void openMedicationDetail(const std::optional<Archived>& entry);

  void addMedBtnAction();
  void backBtnAction();
  void notificationBtnAction();

  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UITableView> medTableView;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UISegmentedControl> segmentControl;
  std::shared_ptr<platform::UILabel> noDataFoundLbl;
  std::shared_ptr<platform::UIButton> addNewMedBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<MedTakenViewModel> viewModel = std::make_shared<MedTakenViewModel>();
  std::shared_ptr<MedTakenTableSource> tableSource = std::make_shared<MedTakenTableSource>(viewModel);

 private:
  void fetchTakenMedication();
  // Shows the selected segment's rows, or the empty-list label when it has none.
  void showSelectedList();
  void bindReloadScreen();
};

}  // namespace app
