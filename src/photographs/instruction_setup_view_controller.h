#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/view_controller.h"
#include "platform/web/web_view.h"
#include "src/photographs/instructions_setup_model.h"
#include "src/base/unsent_words.h"

namespace app {

// How to take the study photographs: the back end's instruction page in a web view, and a button
// that plays the instruction video outside the app. The topic table behind it stays hidden.
class InstructionSetupViewController : public platform::UIViewController, public platform::WKNavigationDelegate,
                                       public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void videoAction();
  void backButton();

  void didStartProvisionalNavigation(platform::WKWebView& webView) override;
  void didFinish(platform::WKWebView& webView) override;
  void didFail(platform::WKWebView& webView, const platform::URLError& error) override;

  std::shared_ptr<platform::UIView> videoInstructionBackgroundView;
  std::shared_ptr<platform::UITableView> instructionsTableView;
  std::shared_ptr<InstructionsSetupModel> viewModel = std::make_shared<InstructionsSetupModel>();
  std::shared_ptr<platform::UIButton> videoInstructionsButton;
  std::shared_ptr<platform::WKWebView> instructionWebview;
  std::shared_ptr<platform::UIButton> backBtn;

 private:
  void addDashedBorder();
  void setupUI();
  void setupTableView();
  void openInstructionDetails(int topic);
  void reloadInstructions();
};

}  // namespace app
