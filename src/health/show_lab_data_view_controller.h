/*
 * Declares the screen for one lab result, with its views and the two texts its opener fills in.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "src/app/base_view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// One lab result: its test date, and its document in the web page viewer.
class ShowLabDataViewController : public BaseViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void setUpView();
  void openAttachment();
  void openNotifications();
  void backBtnAction();

  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UILabel> dateLbl;
  std::shared_ptr<platform::UIButton> goToAttachment;
  std::shared_ptr<platform::UITextField> dateTextField;
  std::shared_ptr<platform::UIButton> backButton;
  std::shared_ptr<platform::UIButton> bellButton;
  // Shown exactly as given, without parsing; a change made while the screen is visible shows only
  // at its next appearance.
  std::string testDate;
  // May be left empty: the viewer then opens with no address.
  std::string attachmentUrl;
};

}  // namespace app
