#pragma once

#include <memory>

#include "platform/ui/tables/table_view.h"
#include "src/enrolment/list_of_studies_table_view_cell.h"
#include "src/enrolment/list_of_studies_view_model.h"

namespace app {

// The study list's rows, filled from the view model; a row's button and the scrolling go back to it.
class StudyListRows : public platform::UITableViewDataSource,
                      public platform::UITableViewDelegate,
                      public ListOfStudiesTableViewCellDelegate,
                      public std::enable_shared_from_this<StudyListRows> {
 public:
  explicit StudyListRows(std::shared_ptr<ListOfStudiesViewModel> model) : model_(std::move(model)) {}

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;
  void selectStudy(int studyNumber) override;

 private:
  std::shared_ptr<ListOfStudiesViewModel> model_;
};

}  // namespace app
