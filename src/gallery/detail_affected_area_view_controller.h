#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/app/base_view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// A detail card of an affected area: up to three body parts with their photographs and a date.
// Nothing fills it yet; it can only be left.
class DetailAffectedAreaViewController : public BaseViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void setupView();
  void backBtnAction();

  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> submitBtn;
  std::shared_ptr<platform::UIView> outerDottedView;
  std::shared_ptr<platform::UILabel> bodyPartLbl1, bodyPartLbl2, bodyPartLbl3;
  std::shared_ptr<platform::UIImageView> partImgView, partImgView3, partImgView2;
  std::shared_ptr<platform::UILabel> dateLbl;
  std::shared_ptr<platform::UIButton> backBtn;
};

}  // namespace app
