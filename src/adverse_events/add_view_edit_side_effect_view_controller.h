#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "src/adverse_events/side_effect_form.h"
#include "src/app/base_view_controller.h"
#include "src/base/custom_camera_delegate.h"
#include "src/components/form_submission.h"
#include "src/components/submit_in_doubt.h"
#include "src/network/listed_things.h"
#include "src/network/records/failure_model.h"
#include "src/network/records/forgot_pass_model.h"

namespace app {

// A plain form for one adverse event. The list opens it read-only for an ongoing event, whose Edit
// opens the same form in editing mode; in its adding and editing modes it sends the event with
// SaveSideEffect.
class AddViewEditSideEffectViewController : public BaseViewController,
                                            public platform::UIImagePickerControllerDelegate,
                                            public CustomCameraDelegate,
                                            public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

  // Before the view loads: read-only display of the entry.
  void setViewingMode(const SideEffectData& entry);
  // Before the view loads: the entry's event, to be changed and sent with its id.
  void setEditingMode(const SideEffectData& entry);

  void setUpView();
  void setUpViewingMode();

  void treatedByProviderAction();
  void treatedForEventAction();
  void dateOfOnsetAction();
  void dateofResolutionAction();
  void uploadAttachmentAction();
  void submitAction();
  void backAction();
  // Viewing mode only: opens the event in editing mode.
  void editAction();
  void notificationAction();
  // The event added or the edit given here, changed from what the form opened with and not yet
  // stored.
  std::vector<UnsentThing> unsentThings() const override;
  // What the participant taps to send the event or its edit.
  const platform::UIButton& sendingButton() const { return *submitButton; }

  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override;
  UnsentThing cameraPhotograph() const override;
  void didCancelPickingImage() override;
  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;

  std::shared_ptr<platform::UILabel> viewTitle;
  std::shared_ptr<platform::UITextField> typeOfReaction;
  std::shared_ptr<platform::UITextField> descriptionOfAdverseEvent;
  std::shared_ptr<platform::UITextField> dateOfOnset;
  std::shared_ptr<platform::UITextField> dateOfResolution;
  std::shared_ptr<platform::UITextField> treatedByProvider;
  std::shared_ptr<platform::UITextField> treatedForEvent;
  std::shared_ptr<platform::UITextField> treatedWith;
  std::shared_ptr<platform::UIButton> submitButton;
  std::shared_ptr<platform::UIButton> editButton;
  std::shared_ptr<platform::UIButton> btnTreatedFor;
  std::shared_ptr<platform::UIButton> btnTreatedByProvider;
  std::shared_ptr<platform::UIButton> btnDateOfOnset;
  std::shared_ptr<platform::UIButton> btnDateOfResolution;
  std::shared_ptr<platform::UIButton> btnUploadAttachment;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIImageView> imageView;

  SideEffectForm form;
  // Told the event as saved, before the success alert.
  std::function<void(const SideEffectData&)> didSave;
  // The event added or the edit given here, until the form is closed: an edit made after it is a
  // new act over the event as it then stands.
  FormSubmission submission{std::string(adverseEventForm)};

 private:
  // Everything the form holds, as its Submit sends it.
  std::string formWords() const;
  // What the form held as it opened.
  std::string openedWords;
  void showEvent(const SideEffectData& entry);
  void fillFields();
  void showOptionSheet(const std::string& title, const std::shared_ptr<platform::UITextField>& field,
                       std::string SideEffectForm::*answer);
  void showDatePicker(const std::shared_ptr<platform::UITextField>& field);
  void submitSideEffect();
  SideEffectFormEntries enteredEntries() const;
  // What a Submit of `body` gives: a new event by what the list gives back of it, an edit by its
  // words alone.
  FormGiving giving(const TextParameters& body) const;
  // How `body` (the form's `entries`) goes, under the key its Submit gives it.
  static std::function<void(AddViewEditSideEffectViewController&, FormSubmission::Outgoing)> sending(
      const TextParameters& body, const SideEffectFormEntries& entries);
  // An edit is held where the event it changes holds what the form gives now; none for a new event.
  ThingShown<SideEffectsModel> editShown(const SideEffectFormEntries& entries) const;
  // None without a participant or a study.
  static std::optional<FormList<SideEffectsModel>> eventsList();
  void sendEvent(const TextParameters& body, const SideEffectFormEntries& entries,
                 const std::shared_ptr<SubmissionKey>& key);
  void showSaveOutcome(const ForgotPassModel& reply, const SideEffectFormEntries& entries);
  // The event is stored with `entries`: told so, and the form closes on OK.
  void showSaved(const SideEffectFormEntries& entries);
  // No reply told how the save of `body` ended: the adverse events are read before anything is
  // told.
  void readBackEvent(const TextParameters& body, const SideEffectFormEntries& entries);
  void storePhoto(const std::shared_ptr<platform::UIImage>& image);
};

}  // namespace app
