/*
 * Shows the study description that comes before a consent form and leads on to that form. Each
 * appearance requests the document; success and failure both pass through forwardConsentFormResult
 * to handleConsentFormReply, which keeps the consent type and displays the HTML. The Next button
 * hands the kept type to the ConsentFormViewController it pushes. A slider beside the text follows
 * the scrolling, and its range is worked out again whenever new text is shown.
 */
#include "src/enrolment/study_description_view_controller.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/alerts.h"
#include "src/base/html_text.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/enrolment/consent_form_rules.h"
#include "src/enrolment/consent_form_view_controller.h"
#include "src/enrolment/scroll_indicator.h"
#include "src/components/screen_request.h"
#include "src/components/scroll_slider.h"
#include "src/network/relay_text_or_data.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void StudyDescriptionViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::white());
  setView(root);
  const ScreenHeader header = makeScreenHeader("Study Description", "titleLbl", HeaderBell::none);
  backBtn = header.backButton;
  titleLbl = header.title;
  subTitleLbl = makeLabel(CGRect{16, 112, 358, 30}, "About the study", "subTitleLbl");
  innerContentTextView = std::make_shared<platform::UITextView>(CGRect{16, 150, 340, 560});
  innerContentTextView->setAccessibilityIdentifier("innerContentTextView");
  innerContentTextView->isEditable = false;
  // The strip shares the text view's top and height, so the slider runs alongside it. The text
  // ends at 16 + 340 = 356 and the strip starts 10 points further on.
  scrollHidingView = makeScrollStrip(CGRect{366, 150, 6, 560}, scrollSlider);
  previousBtn = makeButton(CGRect{16, 740, 170, 52}, "Previous", "previousBtn");
  nextBtn = makeButton(CGRect{204, 740, 170, 52}, "Next", "nextBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, subTitleLbl, innerContentTextView, scrollHidingView, previousBtn, nextBtn}) {
    root->addSubview(child);
  }
}

void StudyDescriptionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setupUI();
  auto self = sharedAs<StudyDescriptionViewController>();
  nextBtn->addTarget(self, &StudyDescriptionViewController::nextBtnAction, platform::UIControlEventTouchUpInside);
  previousBtn->addTarget(self, &StudyDescriptionViewController::previousBtnAction,
                         platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &StudyDescriptionViewController::backBtnAction, platform::UIControlEventTouchUpInside);
}

// Runs on the first showing as well as on each return, so viewDidLoad makes no request of its own.
void StudyDescriptionViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The document due may have changed while the screen was covered: a consent sent from the form
  // above, its reply lost, is stored already, and the next form is the one to offer.
  fetchConsentForm();
}

void StudyDescriptionViewController::setupUI() {
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(UIColor::white());
  subTitleLbl->setFont(screenFont("Roboto-Medium", 20));
  subTitleLbl->setTextColor(appNavy());
  innerContentTextView->setFont(screenFont("Roboto-Regular", 18));
  innerContentTextView->textColor = appNavy();
  // Makes the text view report its scrolling to scrollViewDidScroll, without which the slider
  // would not move.
  innerContentTextView->setDelegate(
      std::static_pointer_cast<platform::UITextViewDelegate>(sharedAs<StudyDescriptionViewController>()));
  for (const auto& button : {previousBtn, nextBtn}) {
    styleButton(*button, 8, appCyan(), UIColor::white());
    button->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  }
  backBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
  previousBtn->setHidden(true);
}

void StudyDescriptionViewController::fetchConsentForm() {
  // Builds the completion that both outcomes below share. It holds the screen weakly, so a reply
  // that arrives after the screen is gone is dropped.
  const auto handled = [](StudyDescriptionViewController& screen) {
    std::weak_ptr<StudyDescriptionViewController> weak = screen.sharedAs<StudyDescriptionViewController>();
    return [weak](std::optional<std::string> errorText, std::optional<StudyDescriptionModel> document) {
      if (auto self = weak.lock()) self->handleConsentFormReply(errorText, document);
    };
  };
  requestForScreen(
      sharedAs<StudyDescriptionViewController>(), WebApiType::GetConsent(), &DataViewModel::decodeConsentForm,
      [handled](StudyDescriptionViewController& screen, const StudyDescriptionDataModel& reply) {
        // A decoded reply fills only the first slot, and the failure branch below fills only the
        // error text. The FailureModel slot stays empty on both paths.
        StudyDescriptionViewModel::forwardConsentFormResult(reply, std::nullopt, std::nullopt, handled(screen));
      },
      [handled](StudyDescriptionViewController& screen, const RequestFailure& failure) {
        StudyDescriptionViewModel::forwardConsentFormResult(std::nullopt, std::nullopt, failure.text, handled(screen));
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

void StudyDescriptionViewModel::forwardConsentFormResult(const std::optional<StudyDescriptionDataModel>& reply,
                                                         const std::optional<FailureModel>& failure,
                                                         const std::optional<std::string>& errorText,
                                                         const Completion& completion) {
  relayTextOrData(reply, failure, errorText, completion);
}

void StudyDescriptionViewController::handleConsentFormReply(const std::optional<std::string>& errorText,
                                                            const std::optional<StudyDescriptionModel>& document) {
  // An error or a missing document ends here, before any field changes, so a document shown
  // earlier stays on screen with its consent type. When there is no error text, the general
  // unexpected-reply text is shown.
  if (errorText || !document) return showAlert(errorText.value_or(reply_texts::unexpectedReply), "", "Retry");
  // A field absent from the document becomes an empty string, so nothing is carried over from the
  // document before it.
  consentType = document->consentType.value_or("");
  contentStr = document->content.value_or("");
  showContent(contentStr);
  // Passes the optional from the document, not the consentType member, so an absent type can still
  // be told from an empty one.
  parentsConsentSettledByTheDocumentDue(document->consentType);
  tellOwedWords(*this);
}

void StudyDescriptionViewController::showContent(const std::string& html) {
  // The reader builds styled text only: it fetches nothing and runs no script.
  auto text = htmlToAttributedString(html);
  // HTML that yields no text leaves the earlier text and the slider's range as they were.
  if (!text) return;
  innerContentTextView->setAttributedText(std::move(text));
  // Has to follow the new text, because the range is computed from the text view's content size.
  setupScrollSlider();
}

void StudyDescriptionViewController::nextBtnAction() {
  // The form gets the type from the last document that arrived, so a press before the first reply
  // passes on the initial value. The lambda uses this without owning it and is valid only while
  // this screen lives.
  pushScene<ConsentFormViewController>(*this, "Main", "ConsentFormViewController",
                                       [this](ConsentFormViewController& form) { form.consentType = consentType; });
}

void StudyDescriptionViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void StudyDescriptionViewController::setupScrollSlider() {
  // The slider takes its size from the strip that holds it, so a change to the strip's frame in
  // loadView carries over.
  placeScrollIndicator(*scrollSlider, scrollHidingView->frame().width(), scrollHidingView->frame().height());
  // The maximum is twice the distance the text can move. Text 1500 high in the 560 view, with no
  // inset, can move 940, so the maximum is 1880 and the slider stands at 940 when the end of the
  // text is reached.
  scrollSlider->setMaximumValue(static_cast<float>(2 * scrollableHeight(*innerContentTextView)));
}

void StudyDescriptionViewController::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  // Offset and slider value are both in points, so no scaling is needed: an offset of 300 sets the
  // value 300.
  scrollSlider->setValue(static_cast<float>(scrollView.contentOffset().y));
}

}  // namespace app
