#include "src/diaries/my_notes_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/diaries/diary_navigation.h"
#include "src/diaries/text_note_form.h"
#include "src/base/selected_date.h"
#include "src/network/data_view_model.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/components/screen_request.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void MyNotesViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  auto header = makeScreenHeader("Text Notes", "headerTitleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  notificationBtn = header.notificationButton;
  weekStrip = WeekStrip::make(112);
  titleLabel = makeLabel(CGRect{24, 240, 342, 26}, "Add Title", "titleLabel");
  titleTextField = makeEntryField(CGRect{24, 270, 342, 44}, "titleTextField");
  titleTextField->setPlaceholder("Title");
  titleTextField->setBackgroundColor(UIColor::white());
  descLabel = makeLabel(CGRect{24, 330, 342, 26}, "Add Description", "descLabel");
  addDescView = std::make_shared<platform::UIView>(CGRect{24, 360, 342, 44});
  descTextField = makeEntryField(CGRect{0, 0, 342, 44}, "descTextField");
  descTextField->setPlaceholder("Description");
  descTextField->setBackgroundColor(UIColor::white());
  addDescView->addSubview(descTextField);
  notesTextView = std::make_shared<platform::UITextView>(CGRect{24, 360, 342, 300});
  notesTextView->setAccessibilityIdentifier("notesTextView");
  notesTextView->isEditable = false;
  notesTextView->setBackgroundColor(UIColor::white());
  submitBtn = makeButton(CGRect{24, 740, 342, 52}, "Submit", "submitBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, weekStrip->monthYearLabel, weekStrip->calendarCollectionView, titleLabel, titleTextField,
           descLabel, addDescView, notesTextView, submitBtn}) {
    root->addSubview(child);
  }
}

void MyNotesViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<MyNotesViewController>();
  submitBtn->addTarget(self, &MyNotesViewController::submitBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &MyNotesViewController::backAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &MyNotesViewController::notificationAction, platform::UIControlEventTouchUpInside);
}

void MyNotesViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setUpView();
  weekStrip->setUpCalendarLayout();
  weekStrip->build(selectedDate());
}

void MyNotesViewController::setUpView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  styleButton(*submitBtn, 26, appCyan(), UIColor::white());
  submitBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  for (auto* label : {titleLabel.get(), descLabel.get()}) {
    label->setFont(screenFont("Roboto-Medium", 18));
    label->setTextColor(appNavy());
  }
  titleTextField->setFont(screenFont("Roboto-Regular", 14));
  descTextField->setFont(screenFont("Roboto-Regular", 14));
  notesTextView->setFont(screenFont("Roboto-Regular", 17));
  notesTextView->textColor = appNavy();
  if (!isViewing) {
    addDescView->setHidden(false);
    notesTextView->setHidden(true);
    return;
  }
  titleTextField->setUserInteractionEnabled(false);
  descTextField->setEnabled(false);
  submitBtn->setHidden(true);
  addDescView->setHidden(true);
  notesTextView->setHidden(false);
  titleLabel->setText("Title");
  descLabel->setText("Description");
  if (notesDataForViewing) {
    titleTextField->setText(notesDataForViewing->title);
    notesTextView->setText(notesDataForViewing->text.value_or(""));
  }
}

void MyNotesViewController::submitBtnAction() { submitNote(); }

void MyNotesViewController::submitNote() {
  const auto& title = titleTextField->text();
  const auto& description = descTextField->text();
  if (auto problem = TextNoteForm::problem(title, description)) return showAlert(*problem, "", "OK");
  const auto userId = storedUserId();
  if (!userId) return showAlert("Failed", "Please sign in again to save notes.", "OK");
  saveNote(TextNoteForm::body(*title, *description, *userId, storedStudyId(), platform::Date::now()));
}

void MyNotesViewController::saveNote(const TextParameters& body) {
  requestForScreen(
      sharedAs<MyNotesViewController>(), WebApiType::SaveTextNote(body), &DataViewModel::decodeTextNoteReply,
      [](MyNotesViewController& screen, ForgotPassModel reply) {
        screen.handleSaveReply(reply.data.isSuccess, reply.data.responseMessage);
      },
      [](MyNotesViewController& screen, const RequestFailure& failure) {
        screen.handleSaveReply(std::nullopt, failure.text);
      },
      {.offlineTitle = std::nullopt});
}

void MyNotesViewController::handleSaveReply(std::optional<bool> success, const std::string& message) {
  if (success.value_or(false)) {
    platform::Log::info("Text note saved");
    std::weak_ptr<MyNotesViewController> weak = sharedAs<MyNotesViewController>();
    showAlertWithAction("Success", message, "OK", [weak] {
      auto self = weak.lock();
      if (!self) return;
      if (auto navigation = self->navigationController()) navigation->popViewController(true);
    });
    return;
  }
  platform::Log::info("Text note not saved");
  showAlert("Failed", message, "OK");
}

void MyNotesViewController::backAction() { leaveDiaryScreen(*this); }

void MyNotesViewController::notificationAction() { openNotificationList(*this); }

}  // namespace app
