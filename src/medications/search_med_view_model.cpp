#include "src/medications/search_med_view_model.h"

#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"

namespace app {

void SearchMedViewModel::fetchMedicines(Completion completion) {
  std::weak_ptr<SearchMedViewModel> weak = weak_from_this();
  Router router;
  router.requestData(WebApiType::FetchMedicines(), [weak, completion](ReplyBody body, ReplyResponse response,
                                                                      ReplyFailure failure) {
    DataViewModel::decodeMedicines(
        body, response, failure,
        [weak, completion](std::optional<SearchDataModel> model, std::optional<FailureModel> envelope,
                           std::optional<std::string> errorText) {
          auto self = weak.lock();
          if (!self) return;
          if (envelope) return completion(envelope->error.message, std::nullopt);
          if (errorText) return completion(errorText, std::nullopt);
          if (!model) return completion(std::string(reply_texts::unexpectedReply), std::nullopt);
          self->medContentList = model->data;
          completion(std::nullopt, self->medContentList);
        });
  });
}

}  // namespace app
