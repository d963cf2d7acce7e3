#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/components/form_submission.h"
#include "src/components/photo_reply_handling.h"
#include "src/components/photograph_in_doubt.h"
#include "src/components/screen_request.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/photo_submission_data_model.h"

namespace app {

// The participant's screening review: the answers, and the photographs the study holds.
WebApiType screeningReviewRoute();

// The screening photographs' two requests, shared by the enrolment screens and the gallery's
// screening photographs. Each sends through the road on behalf of the screen that asks (its
// loader, its life) and hands it (error text, the reply's data).
class PhotoSubmissionViewModel {
 public:
  template <typename Data>
  using Completion = std::function<void(std::optional<std::string>, std::optional<Data>)>;

  // The body parts that can be photographed and how many photographs the study already holds.
  void fetchBodyPartList(const std::shared_ptr<platform::UIViewController>& screen,
                         Completion<PhotoSubmissionModel> completion);
  // Saves one part's photograph, under the key of that photograph of that part. A refusal the back
  // end states comes as a `ConsentModel` not saved carrying its words; an error text means the save
  // got no reply it could read. One in doubt (a
  // save of it got no reply it could read) is first looked for in the screening review: held there
  // with its very bytes, it is told as a save would be (`kPhotoSavedText`) and nothing is sent;
  // the read failing too, nothing is sent, the participant is told it may have been saved, and
  // `unread` runs. `heard`, when given, learns whether it was saved as soon as that is known, even
  // when the screen that sent it has closed.
  void savePartImage(const std::shared_ptr<platform::UIViewController>& screen,
                     const std::map<std::string, std::string>& body, Completion<ConsentModel> completion,
                     const RequestOptions& options = {.offlineTitle = std::nullopt},
                     std::function<void(bool saved)> heard = nullptr, std::function<void()> unread = nullptr);

  // After a save whose outcome is unknown (`body` as it was sent): reads the screening review,
  // then the pictures it lists where the save kept it, under the screen's loading indicator.
  // `found` runs once while `screen` lives: true when the review holds the very picture sent (the
  // save is settled as its reply would have), false when it does not. A read that fails too tells
  // the participant the photograph may have been saved, and `found` is not called.
  void findStoredPartImage(const std::shared_ptr<platform::UIViewController>& screen,
                           const std::map<std::string, std::string>& body, std::function<void(bool)> found);

  std::function<void(const std::string&)> reloadScreen = [](const std::string&) {};

  // The photograph saved last while the back end may hold it, named by its place; none otherwise.
  std::optional<UnsentThing> photographInDoubt() const;
  // Tells that the photograph in doubt may have been saved, and that it is looked for before it
  // goes again.
  void tellInDoubt() const;

 private:
  PhotographSent sent_;
};

}  // namespace app
