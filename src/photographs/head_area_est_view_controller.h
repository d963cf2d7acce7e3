#pragma once

#include <array>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/app/base_view_controller.h"
#include "src/components/form_submission.h"
#include "src/photographs/handprint_selection.h"
#include "src/network/records/head_area_estimation_data_model.h"
#include "src/network/records/photograph_data_model.h"
#include "src/components/read_back.h"
#include "src/network/idempotency_key.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's estimate of the affected head-and-neck area in handprints: the earlier answer
// preselected, one answer chosen, saved, and the task goes on with the next section.
class HeadAreaEstViewController : public BaseViewController, public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void nextBtnAction();
  void backBtnAction();
  void notificationBtnAction();

  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UILabel> introLbl;
  std::shared_ptr<platform::UILabel> introLbl1;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UIView> bgStackView;
  // "0" ... "8", then nine or more.
  std::array<std::shared_ptr<platform::UIButton>, HandprintSelection::kAnswerCount> answerBtns;
  std::array<std::shared_ptr<platform::UIImageView>, HandprintSelection::kAnswerCount> answerImgs;
  std::shared_ptr<platform::UIButton> nextBtn;
  std::shared_ptr<platform::UIButton> prevBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  // Set by the opener before the screen loads.
  std::optional<PhotographModel> res;
  std::string selectedPhotoGraph;
  // The task of the hub the estimate was given on, which the back end files it under; empty when
  // that hub was opened without one.
  std::string taskID;
  // The hub was a flare task's: its estimate is read from the flare photographs.
  bool isFlare = false;
  std::string estimationId;

  const HandprintSelection& selection() const { return selection_; }
  // The count chosen here that the back end does not hold yet.
  std::vector<UnsentThing> unsentThings() const override;

  // What one Next records, named for the back end until a reply accepts it; none before the first.
  std::shared_ptr<SubmissionKey> submission;

 private:
  // The estimate of `rangeId` as the participant knows it: "estimate of the head and neck" '4 handprints'.
  static UnsentThing estimateNamed(const std::string& rangeId, SendOutcome outcome);
  void setUpEstimationView();
  void toggleAnswer(int answer);
  void saveEstimation();
  // What the task holds of the estimate sent last, read before anything of it is said or sent
  // again after its reply never came.
  ReadBackRequest<HeadAreaEstViewController, PhotographDataModel> estimateRead() const;
  void estimateFoundHeld();
  void markEstimationSaved();
  // The save's completion: a failure's alert, or the estimate marked as saved.
  std::function<void(std::optional<std::string>, std::optional<HeadEstimationAreaModel>)> estimationSaved();
  void showSavedAlert();

  HandprintSelection selection_;
  // The answer the back end holds: the earlier estimate preselected, then each one saved.
  std::optional<std::string> heldAnswer_;
  WordsSent sent_;
  // The estimate the last one sent corrected (empty for a first), and the one a read found held.
  std::string sentEstimationId_;
  std::string heldEstimationId_;
};

}  // namespace app
