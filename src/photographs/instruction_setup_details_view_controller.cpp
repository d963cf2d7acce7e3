#include "src/photographs/instruction_setup_details_view_controller.h"

#include <limits>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/nib.h"
#include "src/base/html_text.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/components/table_view_extensions.h"
#include "src/photographs/instruction_cells.h"
#include "src/photographs/instruction_list.h"

namespace app {

using platform::CGRect;

void InstructionSetupDetailsViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(platform::UIColor::white());
  setView(root);
  auto header = makeScreenHeader("Photograph Instructions", "headerTitle", HeaderBell::none);
  backBtn = header.backButton;
  titleImage = std::make_shared<platform::UIImageView>(CGRect{24, 112, 64, 64});
  titleImage->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  titleText = makeLabel(CGRect{100, 112, 180, 64}, "", "titleText");
  titleText->setTextColor(appNavy());
  titleText->setFont(screenFont("Roboto-Bold", 18));
  skipButton = makeButton(CGRect{290, 124, 76, 40}, "Skip", "skipButton");
  skipButton->setBackgroundColor(appCyan());
  instructionDetailsTableView = std::make_shared<platform::UITableView>(CGRect{0, 188, 390, 656});
  instructionDetailsTableView->setAccessibilityIdentifier("instructionDetailsTableView");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, titleImage, titleText, skipButton, instructionDetailsTableView}) {
    root->addSubview(child);
  }
}

void InstructionSetupDetailsViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  auto self = sharedAs<InstructionSetupDetailsViewController>();
  skipButton->addTarget(self, &InstructionSetupDetailsViewController::skipAction,
                        platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &InstructionSetupDetailsViewController::backAction, platform::UIControlEventTouchUpInside);
  viewModel->selectedOuter = index;
  setupUI();
  setupTableView();
}

void InstructionSetupDetailsViewController::setupUI() {
  skipButton->layer()->cornerRadius = 15;
  skipButton->setClipsToBounds(true);
  platform::UIView::animate(0.5, [table = instructionDetailsTableView] { table->flashScrollIndicators(); });
  viewModel->loadInstructionData();
  std::weak_ptr<InstructionSetupDetailsViewController> weak = sharedAs<InstructionSetupDetailsViewController>();
  viewModel->reloadTbl = [weak] {
    if (auto self = weak.lock()) self->reloadAndScrollToTop();
  };
  viewModel->moveBack = [weak] {
    if (auto self = weak.lock()) self->backAction();
  };
  viewModel->openReviewController = [weak](std::shared_ptr<PhotoReviewViewController> review) {
    auto self = weak.lock();
    auto navigation = self ? self->navigationController() : nullptr;
    if (navigation && review) navigation->present(review, false);
  };
}

void InstructionSetupDetailsViewController::setupTableView() {
  auto table = instructionDetailsTableView;
  table->rowHeight = platform::UITableView::automaticDimension;
  table->separatorStyle = platform::UITableView::SeparatorStyle::none;
  table->allowsSelection = true;
  table->setDataSource(pageRows);
  table->setDelegate(pageRows);
  for (const char* nib : {InstructionImageTableViewCell::nibName, InstructionTextTableViewCell::nibName,
                          NextPrevTableViewCell::nibName, SetupInstructionsTableViewCell::nibName}) {
    table->registerNib(platform::UINib::named(nib), nib);
  }
  table->setTableHeaderView(
      std::make_shared<platform::UIView>(CGRect{0, 0, 0, std::numeric_limits<platform::CGFloat>::min()}));
  showTopicHeader();
}

void InstructionSetupDetailsViewController::showTopicHeader() {
  const auto* topic = instructionTopic(viewModel->photosTaskArr, viewModel->selectedOuter);
  const auto title = textMember(topic, "Title");
  if (title) {
    const auto rendered = htmlToAttributedString(*title);
    titleText->setText(rendered ? rendered->string() : "");
  } else {
    titleText->setText(std::nullopt);
  }
  if (auto image = textMember(topic, "Image")) titleImage->setImage(platform::UIImage::named(*image));
}

void InstructionSetupDetailsViewController::reloadAndScrollToTop() {
  std::weak_ptr<InstructionSetupDetailsViewController> weak = sharedAs<InstructionSetupDetailsViewController>();
  reloadDataWithCompletion(*instructionDetailsTableView, [weak] {
    auto self = weak.lock();
    if (!self) return;
    auto& table = *self->instructionDetailsTableView;
    if (table.numberOfRows(0) > 0) {
      table.scrollToRow(platform::IndexPath{0, 0}, platform::UITableView::ScrollPosition::top, true);
    }
    self->showTopicHeader();
  });
}

void InstructionSetupDetailsViewController::skipAction() {
  const int topics = instructionTopicCount(viewModel->photosTaskArr);
  if (viewModel->selectedOuter >= topics - 1) return backAction();
  ++viewModel->selectedOuter;
  viewModel->selectedInner = 0;
  instructionDetailsTableView->reloadData();
  showTopicHeader();
}

void InstructionSetupDetailsViewController::backAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
