#pragma once

#include <memory>
#include <string>

#include "platform/ui/tables/table_view.h"
#include "src/photographs/instruction_setup_detail_view_model.h"

namespace app {

// Fills the instruction page's table from its view model: a text, picture or Previous/Next row
// per step.
class InstructionPageRows : public platform::UITableViewDataSource,
                            public platform::UITableViewDelegate,
                            public std::enable_shared_from_this<InstructionPageRows> {
 public:
  explicit InstructionPageRows(std::shared_ptr<InstructionSetupDetailViewModel> model) : model_(std::move(model)) {}

  int numberOfSections(platform::UITableView& table) override;
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

 private:
  std::shared_ptr<InstructionSetupDetailViewModel> model_;
};

// The height of `text` laid out in `font` at `width`, wrapped over as many lines as it needs.
platform::CGFloat heightForText(const std::string& text, const platform::UIFont& font, platform::CGFloat width);

}  // namespace app
