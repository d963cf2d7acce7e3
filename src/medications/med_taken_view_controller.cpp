#include "src/medications/med_taken_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/medications/med_taken_table_view_cell.h"
#include "src/base/medication_survey_inputs.h"
#include "src/medications/show_medication_view_controller.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void MedTakenViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  bgView = std::make_shared<platform::UIView>(CGRect{0, 100, 390, 744});
  auto header = makeScreenHeader("Medications", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  titleLbl = header.title;
  notificationBtn = header.notificationButton;
  segmentControl = std::make_shared<platform::UISegmentedControl>(std::vector<std::string>{"Current", "Archived"});
  segmentControl->setFrame(CGRect{24, 116, 342, 36});
  segmentControl->setAccessibilityIdentifier("segmentControl");
  medTableView = std::make_shared<platform::UITableView>(CGRect{24, 164, 342, 580});
  medTableView->setAccessibilityIdentifier("medTableView");
  noDataFoundLbl = makeLabel(CGRect{24, 300, 342, 30}, "No medications to show", "noDataFoundLbl");
  noDataFoundLbl->setHidden(true);
  addNewMedBtn = makeButton(CGRect{300, 760, 64, 64}, "+", "addNewMedBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           bgView, header.view, segmentControl, medTableView, noDataFoundLbl, addNewMedBtn}) {
    root->addSubview(child);
  }
}

void MedTakenViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpTableView();
  bindReloadScreen();
  auto self = sharedAs<MedTakenViewController>();
  segmentControl->addTarget(self, &MedTakenViewController::segmentChanged, platform::UIControlEventValueChanged);
  addNewMedBtn->addTarget(self, &MedTakenViewController::addMedBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &MedTakenViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &MedTakenViewController::notificationBtnAction,
                             platform::UIControlEventTouchUpInside);
  noDataFoundLbl->setTextColor(appNavy());
  noDataFoundLbl->setFont(screenFont("Roboto-Regular", 17));
  noDataFoundLbl->setTextAlignment(platform::NSTextAlignment::center);
  addNewMedBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 30));
}

void MedTakenViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  isFromSideMenu = true;
  setUpView();
  fetchMedications();
  bindReloadScreen();
}

void MedTakenViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  if (isCoveredByPresentation()) return;
  if (isFromSideMenu) return;
  auto navigation = navigationController();
  if (navigation && navigation->topViewController().get() == this) navigation->popViewController(true);
}

void MedTakenViewController::bindReloadScreen() {
  std::weak_ptr<MedTakenViewController> weak = sharedAs<MedTakenViewController>();
  tableSource->openEntry = [weak](const Archived& entry) {
    if (auto self = weak.lock()) self->openMedicationDetail(entry);
  };
}

void MedTakenViewController::setUpTableView() {
  medTableView->estimatedRowHeight = 100;
  medTableView->rowHeight = platform::UITableView::automaticDimension;
  medTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  medTableView->registerClass<MedTakenTableViewCell>(MedTakenTableViewCell::nibName);
  medTableView->setDataSource(tableSource);
  medTableView->setDelegate(tableSource);
}

void MedTakenViewController::setUpView() {
  viewModel->segmentType = MedSegmentType::Currently;
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  segmentControl->setSelectedSegmentIndex(0);
  segmentControl->selectedSegmentTintColor = appCyan();
  platform::NSTextAttributes selected;
  selected.foregroundColor = UIColor::white();
  segmentControl->setTitleTextAttributes(selected, platform::UIControlStateSelected);
  const int radius = static_cast<int>(addNewMedBtn->frame().size.width) / 2;
  styleButton(*addNewMedBtn, radius, appCyan(), UIColor::white());
  addShadow(*addNewMedBtn, UIColor::lightGray(), 0, 0, 8, 0.6f);
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(UIColor::white());
  bgView->setBackgroundColor(appOffWhite());
}

void MedTakenViewController::fetchMedications() {
  // The kinds that can be added first; the list follows whatever they bring.
  std::weak_ptr<MedTakenViewController> weak = sharedAs<MedTakenViewController>();
  viewModel->getMedicationTypes(sharedAs<platform::UIViewController>(), [weak](auto message, auto) {
    auto self = weak.lock();
    if (!self) return;
    self->fetchTakenMedication();
    if (message) showAlert(*message, "", "Retry");
  });
}

void MedTakenViewController::fetchTakenMedication() {
  std::weak_ptr<MedTakenViewController> weak = sharedAs<MedTakenViewController>();
  viewModel->getTakenMedication(sharedAs<platform::UIViewController>(), [weak](auto message, auto, auto) {
    auto self = weak.lock();
    if (!self) return;
    if (message) return showAlert(*message, "", "Retry");
    self->showSelectedList();
  });
}

void MedTakenViewController::showSelectedList() {
  const auto* list = viewModel->shownList();
  const bool empty = !list || list->empty();
  noDataFoundLbl->setHidden(!empty);
  medTableView->setHidden(empty);
  medTableView->reloadData();
}

void MedTakenViewController::segmentChanged() {
  const int index = segmentControl->selectedSegmentIndex();
  if (index != 0 && index != 1) return;
  viewModel->segmentType = index == 0 ? MedSegmentType::Currently : MedSegmentType::Archieved;
  // The table follows at once, so it never asks for a row of the other segment's list.
  showSelectedList();
}

void MedTakenViewController::showMedicationTypes() {
  if (viewModel->medicationList.empty()) return;
  std::weak_ptr<MedTakenViewController> weak = sharedAs<MedTakenViewController>();
  std::vector<AlertChoice> choices;
  for (const MedicationType& type : viewModel->medicationList) {
    const std::string name = type.typeName.value_or("");
    const std::string typeId = std::to_string(type.typeId.value_or(0));
    choices.push_back(AlertChoice{.title = name,
                                  .handler = [weak, name, typeId] {
                                    if (auto self = weak.lock()) self->openMedicationSurvey(name, typeId);
                                  },
                                  .titleColor = platform::UIColor::black()});
  }
  presentChoices(*this, ChoiceStyle::actionSheet, std::nullopt, std::nullopt, choices, nullptr, OutsideTap::closes);
}

void MedTakenViewController::openMedicationSurvey(const std::string& typeName, const std::string& typeId) {
  isFromSideMenu = true;
  const MedicationSurveyInputs inputs{"0", true, typeName, typeId};
  pushScene(*this, "Medications", "MedicationSurveyViewController", [&inputs](platform::UIViewController& survey) {
    if (auto* receiver = dynamic_cast<MedicationSurveyInputReceiver*>(&survey)) {
      receiver->receiveMedicationSurveyInputs(inputs);
    }
  });
}

void MedTakenViewController::openMedicationDetail(const std::optional<Archived>& entry) {
  hideLoader(view());
  isFromSideMenu = true;
  pushScene<ShowMedicationViewController>(*this, "Medications", "ShowMedicationViewController",
                                          [&entry](ShowMedicationViewController& detail) {
                                            detail.currentArrData = entry;
                                          });
}

void MedTakenViewController::addMedBtnAction() { showMedicationTypes(); }

void MedTakenViewController::backBtnAction() {
  isFromSideMenu = true;
  returnToTab();
}

void MedTakenViewController::notificationBtnAction() {
  isFromSideMenu = true;
  pushScene(*this, "Main", "NotificationsViewController");
}

}  // namespace app
