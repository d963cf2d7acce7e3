#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/network/records/study_drug_log_listing_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's scheduled study-drug doses, fetched on every appearance; a row opens the
// dose entry, which records the dose or shows the recorded one.
class DrugLogListingViewController : public BaseViewController,
                                     public platform::UITableViewDataSource,
                                     public platform::UITableViewDelegate,
                                     public HoldsNoParticipantWords {
 public:

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void setUpView();
  void setUpTableView();
  void fetchDrugLog();
  void drugLogFailed(const std::string& errorText);

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  void backBtnAction();

  std::shared_ptr<platform::UITableView> notificationTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UIButton> backBtn;
  std::optional<std::vector<StudyDrugLogData>> drugLogList;
};

}  // namespace app
