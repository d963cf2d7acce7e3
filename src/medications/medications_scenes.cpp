#include "src/medications/medications_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/medications/add_medicine_view_controller.h"
#include "src/medications/drug_log_listing_view_controller.h"
#include "src/medications/med_taken_view_controller.h"
#include "src/medications/medications_view_controller.h"
#include "src/medications/medicine_list_view_controller.h"
#include "src/medications/save_drug_log_view_controller.h"
#include "src/medications/search_med_view_controller.h"
#include "src/components/search_table_view_cell.h"
#include "src/medications/show_medication_view_controller.h"

namespace app {

namespace {

template <class Screen>
void registerMedicationsScene(const char* identifier) {
  platform::UIStoryboard::registerScene("Medications", identifier, [] { return std::make_shared<Screen>(); });
}

}  // namespace

void registerMedicationsScenes() {
  registerMedicationsScene<MedTakenViewController>("MedTakenViewController");
  registerMedicationsScene<ShowMedicationViewController>("ShowMedicationViewController");
  registerMedicationsScene<DrugLogListingViewController>("DrugLogListingViewController");
  registerMedicationsScene<SaveDrugLogViewController>("SaveDrugLogViewController");
  registerMedicationsScene<SearchMedViewController>("SearchMedViewController");
  registerMedicationsScene<AddMedicineViewController>("AddMedicineViewController");
  registerMedicationsScene<MedicineListViewController>("MedicineListViewController");
  registerMedicationsScene<MedicationsViewController>("MedicationsViewController");
  registerSearchTableViewCellNib();
}

}  // namespace app
