#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "src/app/base_view_controller.h"
#include "src/base/photo_diary_handover.h"
#include "src/components/form_submission.h"
#include "src/network/listed_things.h"
#include "src/network/http_task.h"

namespace app {

// Keeps one photograph from the photo gallery in the diary under a typed title.
class PhotosDiaryViewController : public BaseViewController,
                                  public PhotoDiaryTarget,
                                  public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void prepareWithPhoto(std::shared_ptr<platform::UIImage> photo, std::string base64JPEG) override;

  void saveBtnAction();
  void notificationBtnAction();
  void backBtnAction();

  void setUpView();
  void savePhotoDiary(const std::string& photo, const std::string& title);
  void handleSaveReply(const std::optional<std::string>& errorText, std::optional<bool> success,
                       const std::string& message);
  void showSavedAlert();
  void sendEntry(const TextParameters& body, const std::string& title, const std::shared_ptr<SubmissionKey>& key);
  // No reply told how a save of the entry titled `title` ended: the diary is read before anything
  // is told, and only an entry new since the Submit, of that title and holding the very
  // photograph, proves it stored, since titles are given again.
  void readBackEntry(const std::string& title);

  std::shared_ptr<platform::UILabel> titleHeading;
  std::shared_ptr<platform::UIImageView> photoImgView;
  std::shared_ptr<platform::UITextField> titleField;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UIButton> saveBtn;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;

  std::shared_ptr<platform::UIImage> photoImg;
  std::string selPhotoStr;
  // Set once the entry is saved: the screen then closes when the participant comes back to it.
  bool isSaved = false;
  // The entry given here, until the screen is closed: another entry of the same photograph is
  // another entry, unless the one before, of the same title, is still in doubt.
  FormSubmission submission{std::string(photoDiaryForm)};
  // The entry not yet saved.
  std::vector<UnsentThing> unsentThings() const override;
  // What the participant taps to send the entry.
  const platform::UIButton& sendingButton() const { return *saveBtn; }

 private:
  // Everything the entry sends under `title`: the title and the photograph.
  std::string entryWords(const std::string& title) const;
  FormGiving giving(const std::string& title) const;
  // How the entry of `photo` under `title` goes, under the key its Submit gives it.
  static std::function<void(PhotosDiaryViewController&, FormSubmission::Outgoing)> sending(const std::string& photo,
                                                                                          const std::string& title);
};

}  // namespace app
