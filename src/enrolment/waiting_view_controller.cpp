/*
 * Asks for the participant's approval status and shows the answer as one of three states. Each
 * appearance starts in viewWillAppear, which either shows a message handed to the screen or calls
 * fetchApprovalStatus; the reply comes back through applyApprovalStatus, which sets the title,
 * text, picture and buttons. The lower button serves two states, and its title decides what a tap
 * does. The pointer fields are filled by loadView and used unchecked afterwards, so it has to run
 * first.
 */
#include "src/enrolment/waiting_view_controller.h"

#include "platform/foundation/log.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/enrolment/approval_status.h"
#include "src/enrolment/consent_form_rules.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

// Where the study team reads its mail.
constexpr const char* kStudyTeamEmail = "velmstudy@velm-qir.org";

constexpr const char* kEnrolledText =
    "You have been selected to participate in the Eczema Study. Now we will begin with the consent process";

std::string waitingText() {
  return std::string(
             "Our study team is still reviewing your application. You will be notified once review process "
             "is completed.  If you have any other questions please feel free to reach out at ") +
         kStudyTeamEmail + "  ";
}

std::string notEligibleText() {
  return std::string(
             "Thank you for your interest! It looks like you do not qualify for this study, but if anything "
             "changes in the future please feel free to reach out at ") +
         kStudyTeamEmail + "  ";
}

}  // namespace

void WaitingViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::white());
  setView(root);
  const ScreenHeader header = makeScreenHeader("Waiting for Approval", "titleLbl", HeaderBell::none);
  backBtn = header.backButton;
  titleLbl = header.title;
  refreshBtn = makeButton(CGRect{290, 50, 92, 36}, "Reload", "refreshBtn");
  // The reload button sits inside the header's view, so its frame is measured from the header and
  // not from the root.
  header.view->addSubview(refreshBtn);
  thankuImg = std::make_shared<platform::UIImageView>(CGRect{145, 130, 100, 100});
  thankuLbl = makeLabel(CGRect{24, 250, 342, 260}, "", "thankuLbl");
  noBtn = makeButton(CGRect{24, 560, 342, 50}, "Refresh", "noBtn");
  goToStudyBtn = makeButton(CGRect{24, 630, 342, 50}, "Study List", "goToStudyBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, thankuImg, thankuLbl, noBtn, goToStudyBtn}) {
    root->addSubview(child);
  }
}

void WaitingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setupView();
  auto self = sharedAs<WaitingViewController>();
  refreshBtn->addTarget(self, &WaitingViewController::refreshBtnAction, platform::UIControlEventTouchUpInside);
  noBtn->addTarget(self, &WaitingViewController::noBtnAction, platform::UIControlEventTouchUpInside);
  goToStudyBtn->addTarget(self, &WaitingViewController::backToStudyBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &WaitingViewController::backBtnAction, platform::UIControlEventTouchUpInside);
}

void WaitingViewController::setupView() {
  goToStudyBtn->setHidden(false);
  goToStudyBtn->setTitle("Study List", platform::UIControlStateNormal);
  for (const auto& button : {goToStudyBtn, noBtn}) {
    styleButton(*button, 8, appCyan(), UIColor::white());
    button->titleLabel()->setFont(screenFont("Roboto-Bold", 18));
  }
  // Hidden until a reply says which action it should offer. Until then the reload button in the
  // header and the study list button are the ways on.
  noBtn->setHidden(true);
  backBtn->setHidden(true);
  refreshBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
  thankuLbl->setFont(screenFont("Roboto-Regular", 20));
  thankuLbl->setTextColor(appNavy());
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(UIColor::white());
}

void WaitingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // A handed-in message is shown as it stands and no request is sent. With isNotRefresh set but an
  // empty message, the status is fetched and the current content stays meanwhile; with
  // isNotRefresh false, the picture and text are cleared as well.
  if (isNotRefresh && !messageStr.empty()) {
    thankuImg->setImage(platform::UIImage::named("thank-you-icon"));
    thankuLbl->setText(messageStr);
    titleLbl->setText("Waiting for Approval");
    return;
  }
  fetchApprovalStatus();
  if (isNotRefresh) return;
  thankuImg->setImage(nullptr);
  thankuLbl->setText("");
}

void WaitingViewController::fetchApprovalStatus() {
  // The callback holds the screen weakly, so it does not keep the screen alive, and a reply that
  // arrives after the screen is gone is dropped.
  std::weak_ptr<WaitingViewController> weak = sharedAs<WaitingViewController>();
  viewModel.getApproval(sharedAs<platform::UIViewController>(),
                        [weak](std::optional<std::string> message, std::optional<ApprovalDataClass> approval) {
                          if (auto self = weak.lock()) self->applyApprovalStatus(message, approval);
                        });
}

void WaitingViewController::applyApprovalStatus(const std::optional<std::string>& message,
                                                const std::optional<ApprovalDataClass>& reply) {
  // A message wins even when a status came with it, and a reply with neither shows the
  // unexpected-reply text. Either way the labels and buttons keep their previous state, and the
  // status is not read.
  if (message || !reply) return showAlert(message.value_or(reply_texts::unexpectedReply), "", "Retry");
  const ApprovalDataClass* approval = &*reply;
  platform::Log::debug("Approval status received");
  switch (approvalState(approval->status)) {
    case ApprovalState::enrolled:
      // Runs on every enrolled reply, so a repeated fetch calls it again. openStudyDestination
      // makes the same call when it opens the tab bar.
      consentsSettledByEnrolment();
      titleLbl->setText("Congratulations");
      thankuLbl->setText(kEnrolledText);
      thankuImg->setImage(platform::UIImage::named("congratulation-icon"));
      noBtn->setHidden(false);
      // This title is what makes noBtnAction open the consent document instead of asking for the
      // status again.
      noBtn->setTitle("Continue", platform::UIControlStateNormal);
      styleButton(*noBtn, 8, appCyan(), UIColor::white());
      noBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 18));
      goToStudyBtn->setHidden(true);
      break;
    case ApprovalState::notEligible:
      titleLbl->setText("Approval Status");
      thankuLbl->setText(notEligibleText());
      thankuImg->setImage(platform::UIImage::named("thank-you-icon"));
      // No further step is open in this state, so the button is hidden again in case an earlier
      // waiting reply had shown it.
      noBtn->setHidden(true);
      break;
    case ApprovalState::waiting:
      titleLbl->setText("Waiting for Approval");
      thankuLbl->setText(waitingText());
      thankuImg->setImage(platform::UIImage::named("thank-you-icon"));
      noBtn->setHidden(false);
      noBtn->setTitle("Refresh", platform::UIControlStateNormal);
      break;
  }
}

// Fetches whatever isNotRefresh says, so a screen that opened with a handed-in message can still
// be brought up to date.
void WaitingViewController::refreshBtnAction() { fetchApprovalStatus(); }

void WaitingViewController::noBtnAction() {
  // The visible title carries the button's state, with no separate flag. Changing or translating
  // "Refresh" in applyApprovalStatus without changing it here would send a waiting participant on
  // to the consent document.
  if (noBtn->title(platform::UIControlStateNormal) == "Refresh") return fetchApprovalStatus();
  pushScene(*this, "Main", "StudyDescriptionViewController");
}

void WaitingViewController::backToStudyBtnAction() { pushScene(*this, "Main", "ListOfStudiesViewController"); }

}  // namespace app
