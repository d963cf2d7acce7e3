/*
 * Declares the screen that lists adverse events and leads to their questionnaires and detail
 * views. The screen owns the view model and the table source, and both work on the same data: the
 * view model fetches and groups the events, the source draws them and reports button taps back to
 * the screen. The view pointers are empty until loadView has run, so setUpView and the loading
 * methods must not be called before it.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/adverse_events/side_effect_table_source.h"
#include "src/adverse_events/side_effect_view_model.h"
#include "src/app/base_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's adverse events, ongoing and resolved, fetched on every appearance; the
// entry to a new report, to an update of an ongoing event and to the read-only views.
class SideEffectListViewController : public BaseViewController, public SideBarViewControllerDelegate,
                                     public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void didSelectSideMenuItem(const std::optional<std::string>& row) override;

  void setUpView();
  void loadSideEffects();
  void bindRowActions();

  void menuAction();
  void notificationAction();
  void addSideEffectAction();
  void tutorialAction();

  // The row is found through the cell that contains the button, so its tag is not needed.
  void openOngoingSideEffect(platform::UIButton& button);
  // This and the following row methods expect the button's tag to be the row within the event's
  // own group; a row outside the group is ignored.
  void openSideEffectUpdate(platform::UIButton& button);
  // The follow-up questionnaire of an ongoing event.
  void openSideEffectFollowUp(platform::UIButton& button);
  void openResolvedSideEffect(platform::UIButton& button);
  void resumeReport(platform::UIButton& button);

  std::shared_ptr<platform::UITableView> sideEffectTableView;
  std::shared_ptr<platform::UIButton> tutorialEventBtn;
  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UILabel> usernameLbl;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> addEventBtn;
  std::shared_ptr<platform::UILabel> welcomeLbl;
  std::shared_ptr<platform::UILabel> noDataFoundLbl;
  std::shared_ptr<platform::UIButton> sideMenuBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<platform::UIView> bodyView;

  // Must stay declared before tableSource, whose initializer passes it on: members are initialized
  // in declaration order.
  std::shared_ptr<SideEffectViewModel> viewModel = std::make_shared<SideEffectViewModel>();
  std::shared_ptr<SideEffectTableSource> tableSource = std::make_shared<SideEffectTableSource>(viewModel);

 private:
  // Exactly one of these two runs for a reply that reaches a living screen.
  void sideEffectsFailed(const std::string& error);
  void showSideEffects();
};

}  // namespace app
