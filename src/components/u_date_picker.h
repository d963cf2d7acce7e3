#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// The sheet of the bottom-sheet date picker: a button bar (Cancel, Done) over date wheels, and a
// see-through area above it that cancels when tapped. Make it with `make`.
class UDatePickerView : public platform::UIView {
 public:
  struct Heights {
    platform::CGFloat widget = 248;
    platform::CGFloat picker = 216;
    platform::CGFloat bar = 32;
  };

  static std::shared_ptr<UDatePickerView> make(platform::CGRect frame);
  explicit UDatePickerView(platform::CGRect frame);

  // Done hands over the shown date; Cancel and a tap above the sheet hand over none.
  std::function<void(std::optional<platform::Date>)> completion;
  platform::Date date() const { return date_; }
  void setDate(platform::Date date);
  double duration = 0.4;
  Heights height;

  const std::shared_ptr<platform::UIView> widgetView = std::make_shared<platform::UIView>();
  const std::shared_ptr<platform::UIView> blankView = std::make_shared<platform::UIView>();
  // The bar's backdrop: an extra-light, see-through white.
  const std::shared_ptr<platform::UIView> blurView = std::make_shared<platform::UIView>();
  const std::shared_ptr<platform::UIDatePicker> datePicker = std::make_shared<platform::UIDatePicker>();
  const std::shared_ptr<platform::UIView> barView = std::make_shared<platform::UIView>();
  const std::shared_ptr<platform::UIButton> doneButton = std::make_shared<platform::UIButton>();
  const std::shared_ptr<platform::UIButton> cancelButton = std::make_shared<platform::UIButton>();

  void handleBlankView();
  void handleDoneButton();
  void layoutSubviews() override;

 private:
  void buildViews();
  platform::Date date_;
};

// Picks a calendar date from a sheet at the bottom of the screen, presented over the current
// screen. Tells its owner before and after it dismisses itself, once.
class UDatePicker : public platform::UIViewController, public HoldsParticipantWords {
 public:
  using Handler = std::function<void(std::optional<platform::Date>)>;

  // `frame` is the sheet's frame, normally the presenting screen's view frame.
  static std::shared_ptr<UDatePicker> make(platform::CGRect frame, Handler willDisappear = nullptr,
                                           Handler didDisappear = nullptr);

  std::shared_ptr<UDatePickerView> picker;
  void show(platform::UIViewController& from);
  // A date turned to on the wheels and not yet handed over with Done.
  std::vector<UnsentThing> unsentThings() const override;

 private:
  // Set by the first Done or Cancel; later ones, while the sheet goes, do nothing.
  bool closing_ = false;
};

}  // namespace app
