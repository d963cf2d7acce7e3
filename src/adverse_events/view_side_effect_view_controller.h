/*
 * Declares a screen that acts as data source and delegate of its own table. Its view members stay
 * null until loadView has run, so they cannot be touched right after construction.
 */
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/view_controller.h"
#include "src/network/records/side_effects_model.h"
#include "src/base/unsent_words.h"

namespace app {

// One resolved adverse event, read-only: its description and whether it is resolved.
class ViewSideEffectViewController : public platform::UIViewController,
                                     public platform::UITableViewDataSource,
                                     public platform::UITableViewDelegate,
                                     public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  // Both setup methods use views made in loadView, so they belong after it; viewDidLoad calls
  // them.
  void setUpView();
  void setUpTableView();
  void backAction();

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;

  std::shared_ptr<platform::UILabel> viewtitle;
  std::shared_ptr<platform::UITableView> adverseEventTableView;
  std::shared_ptr<platform::UIButton> backBtn;
  // To be set by whoever opens the screen, before the rows load, as the class itself never assigns
  // it. While it is empty the description row has no text.
  std::optional<SideEffectData> selectedSideEffect;
};

}  // namespace app
