#pragma once

#include <memory>

#include "platform/foundation/date.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "src/app/base_view_controller.h"
#include "src/diaries/week_strip.h"

namespace app {

// What the two text-note screens share: the header with Back and the bell, the week strip around
// the screen's highlighted day, the title and description with their captions, and the submit
// button, styled on every appearance.
class TextNoteScreen : public BaseViewController {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Hides the tab bar and styles the button, the captions, the fields and the month label.
  virtual void setUpView();
  void backAction();
  void notificationAction();

  std::shared_ptr<WeekStrip> weekStrip;
  std::shared_ptr<platform::UILabel> titleLabel;
  std::shared_ptr<platform::UITextField> titleTextField;
  std::shared_ptr<platform::UILabel> descLabel;
  std::shared_ptr<platform::UITextField> descTextField;
  // The description entry area holding `descTextField`.
  std::shared_ptr<platform::UIView> addDescView;
  std::shared_ptr<platform::UIButton> submitBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;

 protected:
  // The day the week strip highlights.
  virtual platform::Date highlightedDate() const = 0;
  // A title or a description typed.
  bool holdsTypedNote() const;
};

}  // namespace app
