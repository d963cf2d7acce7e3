/*
 * Requests the medicine catalogue for a screen and turns the reply or the failure into a single
 * completion call, keeping a copy of the list while the model is alive.
 */
#include "src/medications/search_med_view_model.h"

#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"

namespace app {

void SearchMedViewModel::fetchMedicines(const std::shared_ptr<platform::UIViewController>& screen,
                                        Completion completion) {
  std::weak_ptr<SearchMedViewModel> weak = weak_from_this();
  requestForScreen<platform::UIViewController, SearchDataModel>(
      screen, WebApiType::FetchMedicines(), &DataViewModel::decodeMedicines,
      [weak, completion](platform::UIViewController&, SearchDataModel reply) {
        // Copied before the next line moves the list out; the other way round the model would keep
        // a moved-from list.
        if (auto self = weak.lock()) self->medContentList = reply.data;
        completion(std::nullopt, std::move(reply.data));
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

}  // namespace app
