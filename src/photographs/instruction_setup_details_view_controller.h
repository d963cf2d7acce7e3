#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/view_controller.h"
#include "src/photographs/instruction_page_rows.h"
#include "src/photographs/instruction_setup_detail_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// One instruction topic page by page: the topic's title and picture above a table of the page's
// steps; Skip jumps to the next topic.
class InstructionSetupDetailsViewController : public platform::UIViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void skipAction();
  void backAction();

  std::shared_ptr<platform::UITableView> instructionDetailsTableView;
  std::shared_ptr<platform::UIImageView> titleImage;
  std::shared_ptr<platform::UILabel> titleText;
  std::shared_ptr<platform::UIButton> skipButton;
  std::shared_ptr<platform::UIButton> backBtn;
  // The topic shown first; set by the opener before the screen loads.
  int index = 0;
  std::shared_ptr<InstructionSetupDetailViewModel> viewModel = std::make_shared<InstructionSetupDetailViewModel>();
  std::shared_ptr<InstructionPageRows> pageRows = std::make_shared<InstructionPageRows>(viewModel);

 private:
  void setupUI();
  void setupTableView();
  void showTopicHeader();
  void reloadAndScrollToTop();
};

}  // namespace app
