#pragma once

#include <memory>

#include "platform/ui/tables/table_view.h"
#include "src/signin/receive_verification_code_view_model.h"

namespace app {

// The channel table's rows, filled from the view model; a tap goes back to the model.
class VerificationChannelRows : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
  explicit VerificationChannelRows(std::shared_ptr<ReceiveVerificationCodeViewModel> model)
      : model_(std::move(model)) {}

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

 private:
  std::shared_ptr<ReceiveVerificationCodeViewModel> model_;
};

}  // namespace app
