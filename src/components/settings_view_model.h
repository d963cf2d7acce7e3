#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/data.h"
#include "src/network/records/screening_data_model.h"
#include "src/network/records/settings_data_model.h"
#include "src/network/records/failure_model.h"

namespace app {

// The account and settings screens' requests and reply handling.
class SettingsViewModel {
 public:
  // (error text, the whole screening review gathered so far).
  using ScreeningCompletion =
      std::function<void(std::optional<std::string>, std::optional<std::vector<ScreeningAccountModel>>)>;
  // (error text, the account record).
  using SettingsCompletion = std::function<void(std::optional<std::string>, std::optional<SettingsModel>)>;
  // (error text, the image bytes).
  using StudyImageCompletion = std::function<void(std::optional<std::string>, std::optional<platform::Data>)>;

  // Takes the settings decoder's three results: the failure's text, else the error text, else the
  // reply's record; with none of them nothing is called.
  void handleUpdateSettingsResponse(const std::optional<SettingsDataModel>& model,
                                    const std::optional<FailureModel>& failure,
                                    const std::optional<std::string>& errorText, const SettingsCompletion& completion);
  // Takes the screening-review decoder's three results. A failure goes on as its text; a reply
  // adds its entries to `screeningData` and hands the whole list on; with neither nothing is called.
  void handleScreeningDataResponse(const std::optional<ScreeningDataModel>& model,
                                   const std::optional<FailureModel>& failure,
                                   const std::optional<std::string>& errorText, const ScreeningCompletion& completion);
  // Takes the study-image download's three results: the failure's text, else the bytes.
  void handleStudyImageResponse(const std::optional<platform::Data>& bytes, const std::optional<FailureModel>& failure,
                                const std::optional<std::string>& errorText, const StudyImageCompletion& completion);

  std::vector<ScreeningAccountModel> screeningData;
};

}  // namespace app
