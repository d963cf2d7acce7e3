#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"
#include "src/app/base_view_controller.h"
#include "src/network/records/my_notes_data_model.h"
#include "src/diaries/week_strip.h"
#include "src/network/http_task.h"

namespace app {

// A text note: typed and submitted in adding mode, shown read-only in viewing mode, under the
// week strip of the app's selected day.
class MyNotesViewController : public BaseViewController {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void submitBtnAction();
  void backAction();
  void notificationAction();

  void setUpView();
  void submitNote();
  void saveNote(const TextParameters& body);
  void handleSaveReply(std::optional<bool> success, const std::string& message);

  std::shared_ptr<WeekStrip> weekStrip;
  std::shared_ptr<platform::UILabel> titleLabel;
  std::shared_ptr<platform::UITextField> titleTextField;
  std::shared_ptr<platform::UILabel> descLabel;
  std::shared_ptr<platform::UITextField> descTextField;
  std::shared_ptr<platform::UIButton> submitBtn;
  std::shared_ptr<platform::UITextView> notesTextView;
  std::shared_ptr<platform::UIView> addDescView;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;

  bool isViewing = false;
  std::optional<NotesDataModel> notesDataForViewing;
};

}  // namespace app
