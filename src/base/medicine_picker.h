#pragma once

#include <memory>
#include <string>

#include "platform/ui/view_controller.h"

namespace app {

// Hears which medicine the picker chose: a catalogue entry with its id as decimal text, or a
// typed name with the empty id.
class SearchMedViewControllerDelegate {
 public:
  virtual ~SearchMedViewControllerDelegate() = default;
  virtual void didSelectMedicine(platform::UIViewController& picker, const std::string& name,
                                 const std::string& medicineId) = 0;
};

// The medicine picker (scene "SearchMedViewController" of "Medications") as the screens that open
// it see it: whom it tells the choice.
class MedicinePicker {
 public:
  virtual ~MedicinePicker() = default;
  std::weak_ptr<SearchMedViewControllerDelegate> delegate;
};

}  // namespace app
