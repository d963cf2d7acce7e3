/*
 * Builds the withdrawal form's views in code on a 390 by 844 canvas: a fixed header and, below it,
 * a scroll view with the whole form. The members filled here are what viewDidLoad styles, binds to
 * actions and fills with text, so each must exist when loadView returns. Frames inside the scroll
 * view count from its own top edge.
 */
#include "src/account/deacivate_form_view_controller.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/components/screen_header.h"

namespace app {

using platform::CGRect;

void DeacivateFormViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  auto header = makeScreenHeader("Withdraw from Study", "titleLbl", HeaderBell::none);
  backBtn = header.backButton;
  titleLbl = header.title;

  // Starts at 100 under the header and ends at the canvas bottom, 100 + 744 = 844.
  scrollView = std::make_shared<platform::UIScrollView>(CGRect{0, 100, 390, 744});
  scrollView->setAccessibilityIdentifier("scrollView");
  subTitleLbl = makeLabel(CGRect{24, 12, 342, 24}, "Withdrawal of Consent", "subTitleLbl");
  nameContentLbl = makeLabel(CGRect{24, 44, 342, 48}, "", "nameContentLbl");
  // The height is a starting value: fitConsequencesText enlarges the label for longer text and
  // moves down what begins below 316.
  contentLbl = makeLabel(CGRect{24, 96, 342, 220}, "", "contentLbl");
  auto reasonCaption = makeLabel(CGRect{24, 324, 342, 22}, "Reason for withdrawal", "reasonCaption");
  reasonCaption->setTextColor(appNavy());
  reasonTextView = std::make_shared<platform::UITextView>(CGRect{24, 350, 342, 90});
  reasonTextView->setAccessibilityIdentifier("reasonTextView");
  // validateWithdrawal shows its alert for an empty reason but returns silently for an absent one,
  // so the field starts with an empty text.
  reasonTextView->setText("");
  participantSignLbl = makeLabel(CGRect{24, 452, 342, 22}, "Participant Signature", "participantSignLbl");
  outerSignView = std::make_shared<platform::UIView>(CGRect{24, 478, 342, 140});
  outerSignView->setBackgroundColor(platform::UIColor::white());
  // Inset by 5 on each side of the outer view: 342 - 10 = 332 and 140 - 10 = 130.
  signatureView = std::make_shared<platform::SignatureView>(CGRect{5, 5, 332, 130});
  signatureView->setAccessibilityIdentifier("signatureView");
  signatureView->setBackgroundColor(platform::UIColor::white());
  outerSignView->addSubview(signatureView);
  clearBtn = makeButton(CGRect{24, 624, 100, 34}, "Clear", "clearBtn");
  undoBtn = makeButton(CGRect{145, 624, 100, 34}, "Undo", "undoBtn");
  doneBtn = makeButton(CGRect{266, 624, 100, 34}, "Done", "doneBtn");
  for (const auto& button : {clearBtn, undoBtn, doneBtn})
    button->setTitleColor(appNavy(), platform::UIControlStateNormal);
  dateLbl = makeLabel(CGRect{24, 668, 100, 34}, "Date", "dateLbl");
  dateTextField = std::make_shared<platform::UITextField>(CGRect{130, 668, 236, 34});
  dateTextField->setAccessibilityIdentifier("dateTextField");
  datePicker = std::make_shared<platform::UIDatePicker>(CGRect{24, 668, 342, 34});
  datePicker->datePickerMode = platform::UIDatePicker::Mode::date;
  // Hidden behind the date row, the picker only supplies the date that the text field shows.
  datePicker->setHidden(true);
  submitBtn = makeButton(CGRect{24, 760, 342, 52}, "Submit", "submitBtn");
  // The list's type is spelled out because the elements are pointers to different view classes,
  // from which no common type is deduced.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           subTitleLbl, nameContentLbl, contentLbl, reasonCaption, reasonTextView, participantSignLbl, outerSignView,
           clearBtn, undoBtn, doneBtn, dateLbl, dateTextField, datePicker, submitBtn}) {
    scrollView->addSubview(child);
  }
  // Submit ends at 760 + 52 = 812, which leaves 28 below it; at 840 the content is taller than the
  // 744 shown, so the form scrolls.
  scrollView->setContentSize(platform::CGSize{390, 840});
  root->addSubview(header.view);
  root->addSubview(scrollView);
}

}  // namespace app
