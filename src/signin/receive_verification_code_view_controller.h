#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/timer.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/view_controller.h"
#include "src/network/records/sent_otp_model.h"
#include "src/signin/receive_verification_code_view_model.h"
#include "src/signin/verification_channel_rows.h"
#include "src/base/unsent_words.h"

namespace app {

// Where the one-time code goes: by e-mail to the stored address or by text to the stored number.
class ReceiveVerificationCodeViewController : public platform::UIViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void showScrollIndicatorsInContacts();

  std::shared_ptr<platform::UILabel> infoLbl;
  std::shared_ptr<platform::UITableView> tableView;
  std::shared_ptr<ReceiveVerificationCodeViewModel> viewModel = std::make_shared<ReceiveVerificationCodeViewModel>();
  std::shared_ptr<VerificationChannelRows> rows = std::make_shared<VerificationChannelRows>(viewModel);
  std::shared_ptr<platform::Timer> timerForShowScrollIndicator;

 private:
  void sendCode(const std::optional<std::string>& channel);
  void showSendResult(const std::optional<std::string>& errorText, std::optional<bool> isSuccess);
};

}  // namespace app
