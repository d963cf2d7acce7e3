#pragma once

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
  // No reply told how a save of `photo` (Base64) titled `title` under `key` ended: the diary is read
  // before anything is told, and only an entry of that title holding the very photograph proves it
  // stored, since titles are given again.
  void readBackEntry(const std::string& title, const std::string& photo, const std::shared_ptr<SubmissionKey>& key);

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
  FormSubmission submission{"userPhotoDiary/saveUserPhotoDiaryForQirStudy"};
  // The entry not yet saved.
  std::vector<UnsentThing> unsentThings() const override;

 private:
  // Everything the entry sends under `title`: the title and the photograph.
  std::string entryWords(const std::string& title) const;
};

}  // namespace app
