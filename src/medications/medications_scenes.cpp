/*
 * Registers the controllers of the medications area under the storyboard name "Medications" and an
 * identifier that equals the class name. The registration also takes in the search row's nib,
 * which the picker scene's table can then use.
 */
#include "src/medications/medications_scenes.h"

#include "src/medications/add_medicine_view_controller.h"
#include "src/medications/drug_log_listing_view_controller.h"
#include "src/medications/med_taken_view_controller.h"
#include "src/medications/medications_view_controller.h"
#include "src/medications/medicine_list_view_controller.h"
#include "src/medications/save_drug_log_view_controller.h"
#include "src/medications/search_med_view_controller.h"
#include "src/components/search_table_view_cell.h"
#include "src/medications/show_medication_view_controller.h"
#include "src/base/screen_registration.h"

namespace app {

// The two strings are the key by which a scene is asked for: pushScene(*this, "Medications",
// "SearchMedViewController") uses the same pair as the line below. Changing a text here means
// changing it at its callers too.
void registerMedicationsScenes() {
  registerScreen<MedTakenViewController>("Medications", "MedTakenViewController");
  registerScreen<ShowMedicationViewController>("Medications", "ShowMedicationViewController");
  registerScreen<DrugLogListingViewController>("Medications", "DrugLogListingViewController");
  registerScreen<SaveDrugLogViewController>("Medications", "SaveDrugLogViewController");
  registerScreen<SearchMedViewController>("Medications", "SearchMedViewController");
  registerScreen<AddMedicineViewController>("Medications", "AddMedicineViewController");
  registerScreen<MedicineListViewController>("Medications", "MedicineListViewController");
  registerScreen<MedicationsViewController>("Medications", "MedicationsViewController");
  registerSearchTableViewCellNib();
}

}  // namespace app
