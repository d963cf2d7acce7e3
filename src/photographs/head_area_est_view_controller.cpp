#include "src/photographs/head_area_est_view_controller.h"

#include <tuple>

#include "src/components/photo_reply_handling.h"
#include "platform/foundation/log.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/network/data_view_model.h"
#include "src/network/records/head_area_estimation_data_model.h"
#include "src/components/submit_in_doubt.h"
#include "src/photographs/photograph_requests.h"
#include "src/photographs/photograph_saves.h"
#include "src/photographs/photograph_screen_layout.h"

namespace app {

using platform::CGRect;

namespace {

constexpr std::array<const char*, HandprintSelection::kAnswerCount> kAnswerIdentifiers{
    "zeroBtn", "oneBtn", "twoBtn", "threeBtn", "fourBtn", "fiveBtn", "sixBtn", "sevenBtn", "eightBtn", "nineOrMoreBtn"};
constexpr std::array<const char*, HandprintSelection::kAnswerCount> kAnswerCaptions{
    "None",         "1 handprint",  "2 handprints", "3 handprints", "4 handprints",
    "5 handprints", "6 handprints", "7 handprints", "8 handprints", "9 or more"};

}  // namespace

void HeadAreaEstViewController::loadView() {
  auto screen = makePhotographScreen(*this, HeaderBell::shown);
  auto root = screen.root;
  bgView = screen.bgView;
  auto& header = screen.header;
  backBtn = header.backButton;
  titleLbl = header.title;
  notificationBtn = header.notificationButton;
  introLbl = makeLabel(CGRect{24, 112, 342, 52}, "How much of your head and neck has eczema today?", "introLbl");
  introLbl1 =
      makeLabel(CGRect{24, 166, 342, 68},
                "Count it in handprints: one handprint is the size of your open hand, fingers included.", "introLbl1");
  bgStackView = std::make_shared<platform::UIView>(CGRect{16, 244, 358, 290});
  for (std::size_t answer = 0; answer < answerBtns.size(); ++answer) {
    const double x = answer < 5 ? 8 : 184;
    const double y = 8 + static_cast<double>(answer % 5) * 56;
    answerImgs[answer] = std::make_shared<platform::UIImageView>(CGRect{x, y + 10, 24, 24});
    answerImgs[answer]->setImage(platform::UIImage::named("radio"));
    answerImgs[answer]->setAccessibilityIdentifier(std::string(kAnswerIdentifiers[answer]) + "Img");
    answerBtns[answer] = makeButton(CGRect{x + 30, y, 136, 44}, kAnswerCaptions[answer], kAnswerIdentifiers[answer]);
    answerBtns[answer]->setTitleColor(appNavy(), platform::UIControlStateNormal);
    // Each caption beside its circle, however short.
    answerBtns[answer]->contentHorizontalAlignment = platform::UIControlContentHorizontalAlignment::left;
    bgStackView->addSubview(answerImgs[answer]);
    bgStackView->addSubview(answerBtns[answer]);
  }
  std::tie(prevBtn, nextBtn) = makePreviousNextButtons(*root);
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{introLbl, introLbl1, bgStackView}) {
    root->addSubview(child);
  }
}

void HeadAreaEstViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<HeadAreaEstViewController>();
  std::weak_ptr<HeadAreaEstViewController> weak = self;
  for (std::size_t answer = 0; answer < answerBtns.size(); ++answer) {
    answerBtns[answer]->addTarget(
        this,
        [weak, answer](platform::UIControl&) {
          if (auto screen = weak.lock()) screen->toggleAnswer(static_cast<int>(answer));
        },
        platform::UIControlEventTouchUpInside);
  }
  nextBtn->addTarget(self, &HeadAreaEstViewController::nextBtnAction, platform::UIControlEventTouchUpInside);
  prevBtn->addTarget(self, &HeadAreaEstViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &HeadAreaEstViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &HeadAreaEstViewController::notificationBtnAction,
                             platform::UIControlEventTouchUpInside);
  setUpEstimationView();
  const auto& estimation = res ? res->estimation : std::nullopt;
  if (estimation && estimation->rangeMaxVal) {
    if (auto answer = HandprintSelection::answerOf(*estimation->rangeMaxVal)) {
      answerBtns[static_cast<std::size_t>(*answer)]->sendActions(platform::UIControlEventTouchUpInside);
    } else {
      platform::Log::info("Nothing selected");
    }
  }
  if (estimation) estimationId = estimation->selfEstimationIdText().value_or("");
  heldAnswer_ = selection_.selectedRangeId();
}

std::vector<UnsentThing> HeadAreaEstViewController::unsentThings() const {
  const auto& chosen = selection_.selectedRangeId();
  if (!isViewLoaded() || !selection_.isRangeSelected() || !chosen || chosen == heldAnswer_) return {};
  return {estimateNamed(*chosen, sent_.outcome(*chosen))};
}

UnsentThing HeadAreaEstViewController::estimateNamed(const std::string& rangeId, SendOutcome outcome) {
  const auto answer = HandprintSelection::answerOf(rangeId);
  const std::optional<std::string> caption =
      answer ? std::optional<std::string>(kAnswerCaptions[static_cast<std::size_t>(*answer)]) : std::nullopt;
  return {"estimate of the head and neck", caption, outcome};
}

void HeadAreaEstViewController::setUpEstimationView() {
  bgStackView->setBackgroundColor(appOffWhite());
  bgView->setBackgroundColor(appOffWhite());
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  styleHeaderTitle(*titleLbl);
  styleNavyText(*introLbl, "Roboto-Regular", 17);
  styleNavyText(*introLbl1, "Roboto-Regular", 17);
  styleActionButton(*nextBtn);
  styleActionButton(*prevBtn);
  prevBtn->setHidden(true);
}

void HeadAreaEstViewController::toggleAnswer(int answer) {
  selection_.toggle(answer);
  for (std::size_t each = 0; each < answerImgs.size(); ++each) {
    answerBtns[each]->setSelected(selection_.isButtonSelected(static_cast<int>(each)));
    const bool marked = selection_.showsMark(static_cast<int>(each));
    answerImgs[each]->setImage(platform::UIImage::named(marked ? "selectedradio" : "radio"));
  }
}

void HeadAreaEstViewController::nextBtnAction() {
  if (!selection_.isRangeSelected()) return showAlert("Please select number of handprints.", "", "OK");
  // The task's estimate, kept across a restart: one the program ended with in doubt is named at
  // the next start and read for here before it goes again.
  if (!submission) submission = ThingKeys::of({"SavePatientSelfEstimation", isFlare ? "flare" : "weekly", taskID});
  // An estimate sent before whose reply never came may be held: the task's read tells first.
  askBeforeSending<HeadAreaEstViewController, PhotographDataModel>(
      sharedAs<HeadAreaEstViewController>(), submission, estimateRead(),
      [](HeadAreaEstViewController& screen) { screen.saveEstimation(); },
      [](HeadAreaEstViewController& screen) { screen.estimateFoundHeld(); },
      [](HeadAreaEstViewController& screen) { showInDoubtAlert(screen); });
}

ReadBackRequest<HeadAreaEstViewController, PhotographDataModel> HeadAreaEstViewController::estimateRead() const {
  return storedPhotographsRead<HeadAreaEstViewController>(
      isFlare,
      [](HeadAreaEstViewController& screen, const PhotographDataModel& reply) {
        const auto& held = reply.data.estimation;
        const std::string heldId = held ? held->selfEstimationIdText().value_or("") : "";
        if (!heldId.empty()) screen.heldEstimationId_ = heldId;
        // The estimate as sent: its count, where it corrected one, on that one.
        const bool asSent = held && held->rangeMaxVal == screen.sent_.latest() &&
                            (screen.sentEstimationId_.empty() || heldId == screen.sentEstimationId_);
        return HeldThere{.recordHeld = asSent};
      },
      std::nullopt);
}

// The estimate in doubt is held as it was sent: saved, where that is the count chosen now; a count
// changed since corrects the estimate the task holds, as a new estimate would.
void HeadAreaEstViewController::estimateFoundHeld() {
  if (selection_.selectedRangeId() == sent_.latest()) return markEstimationSaved();
  estimationId = heldEstimationId_;
  saveEstimation();
}

void HeadAreaEstViewController::saveEstimation() {
  sentEstimationId_ = estimationId;
  const std::string chosen = selection_.selectedRangeId().value_or("");
  sent_.leaving(submission, chosen);
  ThingKeys::nameWhileInDoubt(submission, estimateNamed(chosen, SendOutcome::maybeSaved));
  requestForScreen(
      sharedAs<HeadAreaEstViewController>(),
      estimationCall(estimationId, selection_, storedStudyId().value_or(""), taskID),
      &DataViewModel::decodeEstimationArea,
      [](HeadAreaEstViewController& screen, const HeadAreaEstimationDataModel& reply) {
        handleHeadAreaEstimationResponse(reply, std::nullopt, std::nullopt, screen.estimationSaved());
      },
      [](HeadAreaEstViewController& screen, const RequestFailure& failure) {
        // A refusal with a reason (another task's estimate, photographs still missing) is told in
        // the back end's words; sending it again would not change the answer.
        if (failure.stated) return showAlert(failure.text, "", "OK");
        handleHeadAreaEstimationResponse(std::nullopt, std::nullopt, failure.text, screen.estimationSaved());
      },
      {.offlineTitle = std::nullopt, .submission = submission});
}

std::function<void(std::optional<std::string>, std::optional<HeadEstimationAreaModel>)>
HeadAreaEstViewController::estimationSaved() {
  std::weak_ptr<HeadAreaEstViewController> weak = sharedAs<HeadAreaEstViewController>();
  return [weak](std::optional<std::string> errorText, std::optional<HeadEstimationAreaModel>) {
    auto self = weak.lock();
    if (!self) return;
    if (!errorText) return self->markEstimationSaved();
    // No reply that could be read: the back end may hold the estimate, so what it holds is read
    // before anything is said, and told as it is.
    tellSubmitInDoubt<HeadAreaEstViewController, PhotographDataModel>(
        self, self->submission, self->estimateRead(),
        [](HeadAreaEstViewController& screen) { screen.markEstimationSaved(); });
  };
}

void HeadAreaEstViewController::markEstimationSaved() {
  heldAnswer_ = selection_.selectedRangeId();
  Stored::selfEstimation.set(Stored::photogrpahTaskId.valueOr("") + "_true");
  Stored::esiScore.set("true");
  showSavedAlert();
}

void HeadAreaEstViewController::showSavedAlert() {
  std::weak_ptr<HeadAreaEstViewController> weak = sharedAs<HeadAreaEstViewController>();
  // The estimate ends the task's road: back to the hub it started from, which now finds every
  // section stored and offers Submit.
  showAlertWithAction("Data saved successfully", "", "OK", [weak] {
    if (auto self = weak.lock()) returnToScene(*self, "Photograph", "PhotographViewController");
  });
}

void HeadAreaEstViewController::backBtnAction() { returnToScene(*this, "Photograph", "PhotographViewController"); }

void HeadAreaEstViewController::notificationBtnAction() { pushScene(*this, "Main", "NotificationsViewController"); }

}  // namespace app
