#include "src/signin/receive_verification_code_view_model.h"

#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"
#include "src/signin/recieve_code_table_view_cell.h"

namespace app {

ReceiveVerificationCodeViewModel::ReceiveVerificationCodeViewModel()
    : cellImg({platform::UIImage::named("email-icon"), platform::UIImage::named("phone")}) {}

void ReceiveVerificationCodeViewModel::sendVerificationCode(const std::string& channel, Completion completion) {
  Router().requestJSONPassingErrorData(
      WebApiType::SentOTP({{"type", channel}}),
      [completion = std::move(completion)](auto body, auto response, auto failure) {
        DataViewModel::decodeSendOTP(body, response, failure, [completion](auto model, auto failureModel, auto text) {
          if (failureModel) return completion(failureModel->error.message, std::nullopt);
          if (text) return completion(text, std::nullopt);
          if (!model) return completion(std::string(reply_texts::unexpectedReply), std::nullopt);
          completion(std::nullopt, model->data);
        });
      });
}

int ReceiveVerificationCodeViewModel::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(titleItem.size());
}

std::shared_ptr<platform::UITableViewCell> ReceiveVerificationCodeViewModel::cellForRowAt(
    platform::UITableView& table, platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<RecieveCodeTableViewCell>(RecieveCodeTableViewCell::nibName, indexPath);
  if (!cell) return std::make_shared<platform::UITableViewCell>();
  const auto row = static_cast<std::size_t>(indexPath.row);
  cell->titleLbl->setText(titleItem.at(row));
  cell->desLbl->setText(row < descItem.size() ? descItem[row] : "");
  cell->titleImg->setImage(row < cellImg.size() ? cellImg[row] : nullptr);
  return cell;
}

void ReceiveVerificationCodeViewModel::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  reloadScreen(indexPath.row == 0 ? "email" : indexPath.row == 1 ? "sms" : "");
}

}  // namespace app
