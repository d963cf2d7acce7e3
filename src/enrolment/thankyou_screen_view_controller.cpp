/*
 * Shows the end of the screening in one of two forms, chosen by whether messageStr is empty: the
 * fixed review notice with the photo offer, or the given message. loadView builds the controls,
 * then viewDidLoad has setupView fill and style them before it wires the buttons. The public
 * fields are read during that load, so a caller has to set them before the view loads.
 */
#include "src/enrolment/thankyou_screen_view_controller.h"

#include "platform/foundation/log.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/components/screen_header.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

constexpr const char* kReviewText =
    "Thank you for your interest! We will review your answers and follow up with you via email or phone about your "
    "eligibility to participate.";
constexpr const char* kPhotoOfferText =
    "Photo submission of your skin condition is an optional activity for this initial screening. However, providing "
    "photos now may help us determine your eligibility more quickly.";

}  // namespace

void ThankyouScreenViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::white());
  setView(root);
  auto band = makeScreenHeader("", "titleLbl", HeaderBell::none);
  backBtn = band.backButton;
  titleLbl = band.title;
  thankuImg = std::make_shared<platform::UIImageView>(CGRect{145, 130, 100, 100});
  thankuImg->setImage(platform::UIImage::named("thank-you-icon"));
  thankuLbl = makeLabel(CGRect{24, 250, 342, 150}, "", "thankuLbl");
  otherLbl = makeLabel(CGRect{24, 410, 342, 150}, "", "otherLbl");
  yesBtn = makeButton(CGRect{24, 600, 160, 50}, "Yes, take photos", "yesBtn");
  noBtn = makeButton(CGRect{206, 600, 160, 50}, "No, thanks", "noBtn");
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{band.view, thankuImg, thankuLbl, otherLbl, yesBtn, noBtn}) {
    root->addSubview(child);
  }
}

void ThankyouScreenViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  platform::Log::debug(std::string("Photo section shown: ") + (isShowPhotoSection ? "true" : "false"));
  setupView();
  auto self = sharedAs<ThankyouScreenViewController>();
  yesBtn->addTarget(self, &ThankyouScreenViewController::yesBtnAction, platform::UIControlEventTouchUpInside);
  noBtn->addTarget(self, &ThankyouScreenViewController::noBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &ThankyouScreenViewController::backBtnAction, platform::UIControlEventTouchUpInside);
}

void ThankyouScreenViewController::setupView() {
  // A true flag hides this label, the reverse of what the name suggests. The buttons do not depend
  // on it.
  otherLbl->setHidden(isShowPhotoSection);
  titleLbl->setText("Thanks For Screening");
  backBtn->setHidden(true);
  // Without a message both answers are offered. With one, the photo button goes away and the other
  // stays only for a disqualified participant, so a message with isDisqualified false leaves no
  // button on the screen.
  if (messageStr.empty()) {
    thankuLbl->setText(kReviewText);
    otherLbl->setText(kPhotoOfferText);
    yesBtn->setHidden(false);
    noBtn->setHidden(false);
  } else {
    thankuLbl->setText(messageStr);
    otherLbl->setText("");
    yesBtn->setHidden(true);
    noBtn->setHidden(!isDisqualified);
    // The caption has to agree with noBtnAction, which reads the same flag to choose the study
    // list.
    if (isDisqualified) noBtn->setTitle("Study List", platform::UIControlStateNormal);
  }
  for (const auto& label : {thankuLbl, otherLbl}) {
    label->setFont(screenFont("Roboto-Regular", 17));
    label->setTextColor(appNavy());
  }
  styleButton(*yesBtn, 8, appCyan(), UIColor::white());
  yesBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 18));
  styleButton(*noBtn, 8, UIColor::lightGray(), UIColor::black());
  noBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 18));
}

void ThankyouScreenViewController::yesBtnAction() { pushScene(*this, "Main", "PhotoSubmission1ViewController"); }

void ThankyouScreenViewController::noBtnAction() {
  // Leaving before the store below keeps a disqualified participant from being recorded as
  // waiting.
  if (isDisqualified) return pushScene(*this, "Main", "ListOfStudiesViewController");
  // The stored choice outlives this screen and changes later routing: for status "2" with image
  // count "0", destinationForStudy gives the screening outcome while it is false and the waiting
  // screen once it is true.
  Stored::showWaitingScreen.set(true);
  pushScene(*this, "Main", "WaitingViewController");
}

}  // namespace app
