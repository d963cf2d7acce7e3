/*
 * Builds and styles the layout shared by the text-note screens, leaving the highlighted day and
 * the submit action to the derived class. loadView creates the views, viewDidLoad ties Back and
 * the bell to their actions, and each appearance styles the views again and rebuilds the week
 * strip. The later steps use the members loadView fills, so it has to run first.
 */
#include "src/diaries/text_note_screen.h"

#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"
#include "src/base/unsent_words.h"
#include "src/components/screen_header.h"
#include "src/diaries/diary_navigation.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void TextNoteScreen::loadView() {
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
  // A container of the field's own size: the field sits at 0, 0 because its frame counts from the
  // container's corner, which puts it at 24, 360 on the screen.
  addDescView = std::make_shared<platform::UIView>(CGRect{24, 360, 342, 44});
  descTextField = makeEntryField(CGRect{0, 0, 342, 44}, "descTextField");
  descTextField->setPlaceholder("Description");
  descTextField->setBackgroundColor(UIColor::white());
  addDescView->addSubview(descTextField);
  submitBtn = makeButton(CGRect{24, 740, 342, 52}, "Submit", "submitBtn");
  // The list names the base type because the children are of different classes. The description
  // field is absent since it is already inside addDescView.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, weekStrip->monthYearLabel, weekStrip->calendarCollectionView, titleLabel, titleTextField,
           descLabel, addDescView, submitBtn}) {
    root->addSubview(child);
  }
}

void TextNoteScreen::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Only the two header buttons are wired here; submitBtn gets no target in this class.
  auto self = sharedAs<TextNoteScreen>();
  backBtn->addTarget(self, &TextNoteScreen::backAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &TextNoteScreen::notificationAction, platform::UIControlEventTouchUpInside);
}

void TextNoteScreen::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // A virtual call, so a derived screen's own version runs here, before the week strip is laid
  // out.
  setUpView();
  weekStrip->setUpCalendarLayout();
  // Asked for anew on each appearance, so a changed highlighted day shows when the screen comes
  // back.
  weekStrip->build(highlightedDate());
}

void TextNoteScreen::setUpView() {
  // The screen may stand outside a tab bar controller, and then there is no bar to hide.
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  styleButton(*submitBtn, 26, appCyan(), UIColor::white());
  submitBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  for (auto* label : {titleLabel.get(), descLabel.get()}) {
    label->setFont(screenFont("Roboto-Medium", 18));
    label->setTextColor(appNavy());
  }
  titleTextField->setFont(screenFont("Roboto-Regular", 14));
  descTextField->setFont(screenFont("Roboto-Regular", 14));
}

void TextNoteScreen::backAction() { leaveDiaryScreen(*this); }

void TextNoteScreen::notificationAction() { openNotificationList(*this); }

bool TextNoteScreen::holdsTypedNote() const {
  return holdsTypedText({titleTextField, descTextField});
}

}  // namespace app
