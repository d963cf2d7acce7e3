#include "src/photographs/instruction_setup_view_controller.h"

#include <limits>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/shape_layer.h"
#include "platform/ui/application.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/nib.h"
#include "src/base/alerts.h"
#include "src/base/app_config.h"
#include "src/base/error_alert_title.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/photographs/instruction_cells.h"
#include "src/photographs/instruction_colors.h"
#include "src/photographs/instruction_setup_details_view_controller.h"

namespace app {

using platform::CGRect;

namespace {

constexpr const char* kInstructionVideoURL = "https://www.velm-qir.org/videos/photograph-instructions";
// Below the video panel, within its margins: the page (and the hidden topics in its place).
constexpr CGRect kContentFrame{16, 188, 358, 640};

}  // namespace

void InstructionSetupViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  auto header = makeScreenHeader("Photograph Instructions", "titleLbl", HeaderBell::none);
  backBtn = header.backButton;
  videoInstructionBackgroundView = std::make_shared<platform::UIView>(CGRect{24, 112, 342, 64});
  videoInstructionsButton = makeButton(CGRect{8, 8, 326, 48}, "", "videoInstructionsButton");
  videoInstructionsButton->setImage(platform::UIImage::named("play"), platform::UIControlStateNormal);
  videoInstructionBackgroundView->addSubview(videoInstructionsButton);
  instructionWebview = std::make_shared<platform::WKWebView>(kContentFrame);
  instructionWebview->setAccessibilityIdentifier("instructionWebview");
  instructionsTableView = std::make_shared<platform::UITableView>(kContentFrame);
  instructionsTableView->setAccessibilityIdentifier("instructionsTableView");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, videoInstructionBackgroundView, instructionWebview, instructionsTableView}) {
    root->addSubview(child);
  }
}

void InstructionSetupViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  auto self = sharedAs<InstructionSetupViewController>();
  backBtn->addTarget(self, &InstructionSetupViewController::backButton, platform::UIControlEventTouchUpInside);
  videoInstructionsButton->addTarget(self, &InstructionSetupViewController::videoAction,
                                     platform::UIControlEventTouchUpInside);
  viewModel->loadInstructionData();
  setupUI();
  setupTableView();
  instructionsTableView->setHidden(true);
  platform::URLRequest request(AppConfig::shared().apiBaseURL + "qir/photographInstructions");
  request.timeoutInterval = 60;
  instructionWebview->navigationDelegate = self;
  instructionWebview->load(request);
}

void InstructionSetupViewController::viewWillAppear(bool animated) {
  platform::UIViewController::viewWillAppear(animated);
  std::weak_ptr<InstructionSetupViewController> weak = sharedAs<InstructionSetupViewController>();
  platform::RunLoop::main().postAfter(1.0, [weak] {
    if (auto self = weak.lock()) self->addDashedBorder();
  });
}

void InstructionSetupViewController::setupUI() {
  view()->setBackgroundColor(appLightGray());
  platform::UIView::animate(1.2, [table = instructionsTableView] {
    table->showsVerticalScrollIndicator = true;
    table->flashScrollIndicators();
  });
  videoInstructionsButton->setTitle("", platform::UIControlStateNormal);
  std::weak_ptr<InstructionSetupViewController> weak = sharedAs<InstructionSetupViewController>();
  viewModel->loadDetail = [weak](int topic) {
    if (auto self = weak.lock()) self->openInstructionDetails(topic);
  };
  viewModel->reloadTbl = [weak] {
    if (auto self = weak.lock()) self->reloadInstructions();
  };
}

void InstructionSetupViewController::setupTableView() {
  instructionsTableView->rowHeight = platform::UITableView::automaticDimension;
  instructionsTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  instructionsTableView->setDataSource(viewModel);
  instructionsTableView->setDelegate(viewModel);
  instructionsTableView->registerNib(platform::UINib::named(SetupInstructionsTableViewCell::nibName),
                                     SetupInstructionsTableViewCell::nibName);
  instructionsTableView->setTableHeaderView(
      std::make_shared<platform::UIView>(CGRect{0, 0, 0, std::numeric_limits<platform::CGFloat>::min()}));
}

void InstructionSetupViewController::addDashedBorder() {
  const auto frame = videoInstructionBackgroundView->frame();
  auto border = std::make_shared<platform::CAShapeLayer>();
  border->strokeColor = assetColor("chat_header_color");
  border->lineDashPattern = {4, 4};
  border->fillColor = std::nullopt;
  border->frame = CGRect{0, 0, frame.size.width, frame.size.height};
  border->path = platform::UIBezierPath::rect(border->frame).cgPath();
  videoInstructionBackgroundView->layer()->addSublayer(border);
}

void InstructionSetupViewController::videoAction() { platform::UIApplication::shared().open(kInstructionVideoURL); }

void InstructionSetupViewController::backButton() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void InstructionSetupViewController::didStartProvisionalNavigation(platform::WKWebView&) {
  showLoader(view());
  platform::Log::debug("loading");
}

void InstructionSetupViewController::didFinish(platform::WKWebView&) {
  hideLoader(view());
  platform::Log::debug("loaded");
}

// A page that cannot be loaded must not leave the screen under the indicator: the participant is
// told, in the words the photograph screens use for a failed request.
void InstructionSetupViewController::didFail(platform::WKWebView&, const platform::URLError& error) {
  hideLoader(view());
  platform::Log::warning("The instruction page did not load: " + error.localizedDescription());
  showAlert(alertTitleForError(error.localizedDescription(), ErrorTitleList::network), "", "OK");
}

void InstructionSetupViewController::openInstructionDetails(int topic) {
  pushScene<InstructionSetupDetailsViewController>(
      *this, "PhotosView", "InstructionSetupDetailsViewController",
      [topic](InstructionSetupDetailsViewController& details) { details.index = topic; });
}

void InstructionSetupViewController::reloadInstructions() {
  instructionsTableView->reloadData();
  instructionsTableView->setContentOffset(platform::CGPoint{0, 0}, true);
}

}  // namespace app
