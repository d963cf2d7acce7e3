#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "src/network/records/consent_data_model.h"
#include "src/network/records/photo_submission_data_model.h"

namespace app {

// The two requests of the screening photograph screens: the body-part list and the upload of one
// photograph (also the retake on the screening photographs screen).
class PhotoSubmissionViewModel {
 public:
  // (error text, result): exactly one is present. Called on the main queue.
  using BodyPartsCompletion = std::function<void(std::optional<std::string>, std::optional<PhotoSubmissionModel>)>;
  using SaveCompletion = std::function<void(std::optional<std::string>, std::optional<ConsentModel>)>;

  void fetchBodyPartList(BodyPartsCompletion completion);
  // `body` holds "description", "id", "partImage" and "prevFileName".
  void savePartImage(const std::map<std::string, std::string>& body, SaveCompletion completion);
};

}  // namespace app
