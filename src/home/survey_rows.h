/*
 * Connects a table view to the survey view model. One object acts as both data source and
 * delegate, so the table asks it for sections, rows, headers and footers, and reports taps and
 * scrolling to it as well. The model is the only field, so the adapter itself stores nothing about
 * the rows.
 */
#pragma once

#include <memory>

#include "platform/ui/tables/table_view.h"
#include "src/home/eczema_survey_view_model.h"

namespace app {

// The survey list's rows under their month headers, filled from the view model; taps and scrolling
// go back to it.
class SurveyRows : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
  explicit SurveyRows(std::shared_ptr<EczemaSurveyViewModel> model) : model_(std::move(model)) {}

  int numberOfSections(platform::UITableView& table) override;
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  platform::CGFloat heightForHeaderInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UIView> viewForHeaderInSection(platform::UITableView& table, int section) override;
  platform::CGFloat heightForFooterInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UIView> viewForFooterInSection(platform::UITableView& table, int section) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

 private:
  // Shared ownership: the model lives at least as long as this object, even if its other owners
  // let go first.
  std::shared_ptr<EczemaSurveyViewModel> model_;
};

}  // namespace app
