#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/progress_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/network/records/add_side_effect_model.h"
#include "src/base/side_effect_handover.h"
#include "src/adverse_events/side_effect_questionnaire.h"
#include "src/app/question_step_screen.h"
#include "src/base/custom_camera_delegate.h"
#include "src/base/task_launch.h"
#include "src/base/medicine_picker.h"
#include "src/components/search_table_view_cell.h"
#include "src/components/step_failure.h"
#include "src/network/idempotency_key.h"
#include "src/network/records/failure_model.h"
#include "src/components/free_text_table_view_cell.h"
#include "src/components/frequency_table_view_cell.h"
#include "src/components/open_end_table_view_cell.h"

namespace app {

struct RequestFailure;

class PhotoTableViewCell;

// The adverse-event questionnaire: the back end serves one question at a time, the screen sends
// the answer with a direction and shows the step that comes back, until a reply has no question.
// The rules live in `rules`; the screen draws them and carries the requests.
class AddSideEffectViewController : public QuestionStepScreen,
                                    public TaskLaunchTarget,
                                    public SideEffectPhotoTarget,
                                    public platform::UITableViewDataSource,
                                    public platform::UITableViewDelegate,
                                    public platform::UIImagePickerControllerDelegate,
                                    public CustomCameraDelegate,
                                    public SearchMedViewControllerDelegate,
                                    public SearchTableViewCellDelegate,
                                    public OpenEndTableViewCellDelegate,
                                    public FreeTextTableViewCellDelegate,
                                    public FrequencyTableViewCellDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void prepareForTask(const TaskLaunchValues& values) override;
  void prepareWithPhoto(const SideEffectPhotoValues& values) override;

  void setUpView();
  void setUpTableView();
  void submitAnswer();
  void updateNextButton();
  void showStep();
  void loadStoredPhoto(const std::string& name);
  void goToNextQuestion();

  void backAction();
  void nextBtnAction();
  void previousBtnAction();

  // The question table.
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  // Answer reports of the rows and of the pickers they open.
  void blankTextDidEndEditing(OpenEndTableViewCell& cell, const std::string& text) override;
  void showDatePicker(FreeTextTableViewCell& cell, const std::string& action) override;
  void dateChosen(std::optional<platform::Date> date);
  void didTapSearchField(SearchTableViewCell& cell, bool tapped) override;
  void didSelectMedicine(platform::UIViewController& picker, const std::string& name,
                         const std::string& medicineId) override;
  void frequencyDidChange(FrequencyTableViewCell& cell, const std::string& text, const std::string& count,
                          const std::string& interval) override;
  void heightDidChange(FrequencyTableViewCell& cell, const std::string& text, const std::string& feet,
                       const std::string& inches) override;
  void showUnitOptions(FrequencyTableViewCell& cell, const std::string& action) override;

  // The photo question's slots and where their photographs come from.
  void didTapPhoto1Button();
  void didTapPhoto2Button();
  void choosePhotoSlot(int slot);
  void showPhotoSourceSheet();
  void openCamera();
  void openPhotoLibrary();
  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override;
  UnsentThing cameraPhotograph() const override;
  void didCancelPickingImage() override;
  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;

  std::shared_ptr<platform::UILabel> viewTitleLabel;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> previousBtn;
  std::shared_ptr<platform::UIButton> nextBtn;
  std::shared_ptr<platform::UILabel> progressLabel;
  std::shared_ptr<platform::UIProgressView> progressBar;
  std::shared_ptr<platform::UITableView> questionTableView;

  SideEffectQuestionnaire rules;
  // Names each step posted, for the back end to know a repeat.
  std::shared_ptr<QuestionnaireStepKeys> stepKeys = std::make_shared<QuestionnaireStepKeys>();
  // A photo source or the medicine picker is open: the next appearance sends nothing.
  bool isTakingImage = false;
  bool isFetchingMed = false;
  int pickingImageIndex = -1;
  // A question has come from the back end; until then a refused step has nothing to stay on.
  bool hasShownStep = false;

 protected:
  // A step from the question on screen in doubt holds its answer as much as one not yet sent.
  std::optional<std::string> questionWithUnsentAnswer() const override {
    const bool held = rules.unsent.isGiven() || stepKeys->isInDoubt();
    return held ? std::optional(rules.questListData) : std::nullopt;
  }
  QuestionnaireStepKeys& stepKeysOnScreen() const override { return *stepKeys; }

 private:
  void answerFailed(const RequestFailure& failure);
  WebApiType stepRoute(const TextParameters& body) const;
  DecodeFunction<AddSideEffectModel> stepDecoder() const;
  // The read of where the report stands, before a step in doubt goes again.
  WhereItStands<AddSideEffectViewController, AddSideEffectModel> whereItStands();
  void sendStep(const TextParameters& body);
  void readWhereItStands();
  // Steps are kept in doubt under their event's name (`SideEffectQuestionnaire::stepsKeptAs`).
  void nameStepsByTheirEvent();
  // `left` is the step last sent, where one is not settled yet.
  void takeWhereItStands(const AddSideEffectModel& reply, std::optional<StepTaken> left);
  void goOnFromRead(const AddSideEffectModel& reply, const SideEffectRead& read);
  void tellStepUnread();
  // Keeps the words that call the step in doubt, for a read that shows it stored to take back.
  void noteStepToldLost();
  void showEnd(const std::string& message);
  // A refused step keeps the question on screen; before the first one, Retry asks for it again.
  void showRefusal(const std::string& title);
  // The step a reply brings, or the end of the report.
  void handleAnswerReply(const AddSideEffectModel& reply);
  void leave();
  void storePickedPhoto(const std::shared_ptr<platform::UIImage>& photo);
  std::shared_ptr<platform::UITableViewCell> answerCell(platform::UITableView& table, platform::IndexPath indexPath,
                                                        const SideEffectRowLook& look);
  std::shared_ptr<platform::UITableViewCell> photoCell(platform::UITableView& table, platform::IndexPath indexPath);
  std::shared_ptr<platform::UITableViewCell> frequencyCell(platform::UITableView& table, platform::IndexPath indexPath);
  void openEndedTextChanged(const std::string& text);

  // A step told as may have been saved, until a read shows where the report stands.
  StepToldLost stepToldLost_;
  std::shared_ptr<StateReads> stateReads_;
};

}  // namespace app
