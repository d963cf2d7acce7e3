#include "src/signin/receive_verification_code_view_model.h"

namespace app {

ReceiveVerificationCodeViewModel::ReceiveVerificationCodeViewModel()
    : cellImg({platform::UIImage::named("email-icon"), platform::UIImage::named("phone")}) {}

std::string ReceiveVerificationCodeViewModel::channelForRow(int row) {
  return row == 0 ? "email" : row == 1 ? "sms" : "";
}

}  // namespace app
