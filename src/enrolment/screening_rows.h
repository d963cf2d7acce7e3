/*
 * Declares one object that is a table's data source and delegate and also the delegate of the
 * free-text, slider and scale cells, so what a cell reports returns to the object that set it up.
 * The model is its only state, shared with whoever built it.
 */
#pragma once

#include <memory>

#include "platform/ui/tables/table_view.h"
#include "src/components/open_end_table_view_cell.h"
#include "src/components/scale_table_view_cell.h"
#include "src/components/step_slider_table_view_cell.h"
#include "src/enrolment/screening_ques_view_model.h"

namespace app {

// The screening question's rows, drawn from the view model's question; taps, the free-text field and
// the scrolling go back to it.
class ScreeningRows : public platform::UITableViewDataSource,
                      public platform::UITableViewDelegate,
                      public OpenEndTableViewCellDelegate,
                      public StepSliderTableViewCellDelegate,
                      public ScaleTableViewCellDelegate,
                      public std::enable_shared_from_this<ScreeningRows> {
 public:
  // The object has to be owned by a shared_ptr before a table asks it for cells: cellForRowAt
  // calls shared_from_this, which throws std::bad_weak_ptr otherwise.
  explicit ScreeningRows(std::shared_ptr<ScreeningQuesViewModel> model) : model_(std::move(model)) {}

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;
  void blankTextDidEndEditing(OpenEndTableViewCell& cell, const std::string& text) override;
  void stepDidChange(const std::string& value) override;
  void scaleValueDidChange(const std::string& value) override;

 private:
  // Used without a null check in every callback, so it must not be null.
  std::shared_ptr<ScreeningQuesViewModel> model_;
};

}  // namespace app
