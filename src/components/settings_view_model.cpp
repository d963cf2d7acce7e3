/*
 * Turns the three optional results of a decoded reply into at most one direct call of the given
 * completion. A failure's message comes first, then the error text, then the data, so an error
 * hides data that came with it. The handlers keep nothing between calls except the screening list,
 * which grows with each reply that has neither kind of error.
 */
#include "src/components/settings_view_model.h"

namespace app {

void SettingsViewModel::handleUpdateSettingsResponse(const std::optional<SettingsDataModel>& model,
                                                     const std::optional<FailureModel>& failure,
                                                     const std::optional<std::string>& errorText,
                                                     const SettingsCompletion& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(errorText, std::nullopt);
  if (model) completion(std::nullopt, model->data);
}

void SettingsViewModel::handleScreeningDataResponse(const std::optional<ScreeningDataModel>& model,
                                                    const std::optional<FailureModel>& failure,
                                                    const std::optional<std::string>& errorText,
                                                    const ScreeningCompletion& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(errorText, std::nullopt);
  if (!model) return;
  // Entries are added with no check for duplicates: replies of 3 and then 2 entries hand on 3 and
  // then 5, and a reply handled twice is listed twice. A failed reply leaves the list as it was.
  screeningData.insert(screeningData.end(), model->data.begin(), model->data.end());
  completion(std::nullopt, screeningData);
}

void SettingsViewModel::handleStudyImageResponse(const std::optional<platform::Data>& bytes,
                                                 const std::optional<FailureModel>& failure,
                                                 const std::optional<std::string>& errorText,
                                                 const StudyImageCompletion& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(errorText, std::nullopt);
  // Unlike the other two handlers, this one calls even when all three results are empty, so the
  // completion must accept two empty values.
  completion(std::nullopt, bytes);
}

}  // namespace app
