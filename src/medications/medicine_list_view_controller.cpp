/*
 * Shows the current medicines in a table that is fed by a shared view model. The view model is put
 * in list mode when the view loads, and the medicines are asked for again at each appearance. A
 * reply first fills the view model's lists; the completion here then only hides or reloads the
 * table, whose source reads from that same view model.
 */
#include "src/medications/medicine_list_view_controller.h"

#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/medications/med_taken_table_view_cell.h"
#include "src/base/alerts.h"

namespace app {

using platform::CGRect;

void MedicineListViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  auto header = makeScreenHeader("Your medicines", "titleLbl", HeaderBell::none);
  backBtn = header.backButton;
  medicineListTableView = std::make_shared<platform::UITableView>(CGRect{24, 112, 342, 720});
  medicineListTableView->setAccessibilityIdentifier("medicineListTableView");
  root->addSubview(header.view);
  root->addSubview(medicineListTableView);
}

void MedicineListViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  setUpTableView();
  backBtn->addTarget(sharedAs<MedicineListViewController>(), &MedicineListViewController::backBtnAction,
                     platform::UIControlEventTouchUpInside);
}

void MedicineListViewController::setUpTableView() {
  // List mode has to be set before the table first asks for rows: outside it shownList gives
  // nothing while no segment is chosen, and this screen chooses none. It also keeps rows from
  // opening the details.
  viewModel->isFromList = true;
  // With automatic dimension the cell's content decides the height; 100 is only the estimate used
  // until a row is measured.
  medicineListTableView->estimatedRowHeight = 100;
  medicineListTableView->rowHeight = platform::UITableView::automaticDimension;
  medicineListTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  medicineListTableView->registerClass<MedTakenTableViewCell>(MedTakenTableViewCell::nibName);
  medicineListTableView->setDataSource(tableSource);
  medicineListTableView->setDelegate(tableSource);
}

void MedicineListViewController::viewWillAppear(bool animated) {
  platform::UIViewController::viewWillAppear(animated);
  isFromSideMenu = true;
  // The tab bar is absent when the screen is presented outside a tab controller, hence the check.
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  loadMedicines();
}

// Asks on behalf of this screen and holds it only weakly, so a reply that arrives after the screen
// is gone is dropped.
void MedicineListViewController::loadMedicines() {
  std::weak_ptr<MedicineListViewController> weak = sharedAs<MedicineListViewController>();
  viewModel->getTakenMedication(sharedAs<platform::UIViewController>(), [weak](auto message, auto, auto current) {
    auto self = weak.lock();
    if (!self) return;
    // A message means failure: the table keeps the state it had, and the text is shown instead.
    if (message) return showAlert(*message, "", "Retry");
    // An absent list and an empty one both hide the table; the archived list plays no part here.
    self->medicineListTableView->setHidden(!current || current->empty());
    self->medicineListTableView->reloadData();
  });
}

// Dismisses rather than pops, because this screen is presented over another one.
void MedicineListViewController::backBtnAction() { dismiss(true); }

}  // namespace app
