#include "src/enrolment/list_of_studies_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/session_store.h"
#include "src/base/sign_in_return.h"
#include "src/enrolment/scroll_indicator.h"
#include "src/enrolment/study_routing.h"
#include "src/components/screen_request.h"
#include "src/components/scroll_slider.h"
#include "src/network/data_view_model.h"

namespace app {

using platform::CGRect;

void ListOfStudiesViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  backButton = makeBackButton();
  titleLbl = makeLabel(CGRect{24, 50, 240, 36}, "List of Studies", "titleLbl");
  logoutButton = makeButton(CGRect{272, 50, 100, 36}, "Logout", "logoutBtn");
  // The cards keep the same margin on both sides; the scroll strip sits in the right one.
  listOfStudyTableView = std::make_shared<platform::UITableView>(CGRect{6, 100, 378, 744});
  listOfStudyTableView->setAccessibilityIdentifier("listOfStudyTableView");
  scrollHidingView = makeScrollStrip(CGRect{378, 100, 6, 744}, scrollSlider);
  // Nothing to scroll before the rows arrive: the indicator shows once they are laid out.
  scrollSlider->setHidden(true);
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           backButton, titleLbl, logoutButton, listOfStudyTableView, scrollHidingView}) {
    root->addSubview(child);
  }
}

void ListOfStudiesViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setupUI();
  auto self = sharedAs<ListOfStudiesViewController>();
  logoutButton->addTarget(self, &ListOfStudiesViewController::logoutBtnAction, platform::UIControlEventTouchUpInside);
  backButton->addTarget(self, &ListOfStudiesViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  std::weak_ptr<ListOfStudiesViewController> weak = self;
  listOfStudyViewModel->reloadScreen = [weak](auto number, auto status, auto imageCount) {
    if (auto screen = weak.lock()) screen->routeByStudyStatus(number, status, imageCount);
  };
  listOfStudyViewModel->handleScroll = [weak](double offset) {
    if (auto screen = weak.lock()) screen->updateScrollSlider(offset);
  };
}

void ListOfStudiesViewController::fetchStudies() {
  // The list comes without a loader or a network check; an error envelope also signs out, and
  // Retry on any other failure asks again.
  requestForScreen(
      sharedAs<ListOfStudiesViewController>(), WebApiType::FetchAllStudy(), &DataViewModel::decodeStudyList,
      [](ListOfStudiesViewController& screen, const StudyDataModel& reply) {
        screen.listOfStudyViewModel->handleStudyListResponse(reply, std::nullopt, std::nullopt, screen.studyListShown());
      },
      [](ListOfStudiesViewController& screen, const RequestFailure& failure) {
        // Only the back end's own refusal signs out; Retry on a transfer or reading failure asks again.
        if (!failure.code) {
          std::weak_ptr<ListOfStudiesViewController> weak = screen.sharedAs<ListOfStudiesViewController>();
          return showAlertWithAction(failure.text, "", "Retry", [weak] {
            if (auto alive = weak.lock()) alive->fetchStudies();
          });
        }
        const FailureModel refusal{.error = {.code = *failure.code, .message = failure.text}};
        screen.listOfStudyViewModel->handleStudyListResponse(std::nullopt, refusal, std::nullopt, screen.studyListShown());
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt, .loaderLabel = std::nullopt});
}

ListOfStudiesViewModel::Completion ListOfStudiesViewController::studyListShown() {
  std::weak_ptr<ListOfStudiesViewController> weak = sharedAs<ListOfStudiesViewController>();
  return [weak](std::optional<std::string> errorText, std::optional<StudyDataModel>) {
    auto self = weak.lock();
    if (!self) return;
    if (!errorText) return self->showStudyList();
    // Signed out first, so the alert comes up over sign-in rather than going with the list.
    self->logout();
    showAlert(*errorText, "", "Retry");
  };
}

void ListOfStudiesViewController::setupUI() {
  view()->setBackgroundColor(appDarkBlue());
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(platform::UIColor::white());
  logoutButton->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
  backButton->setHidden(true);
  listOfStudyTableView->setBackgroundColor(platform::UIColor::clear());
}

void ListOfStudiesViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setupTableView();
  // A row's title follows the stored choice to wait, which a later screen may have made.
  listOfStudyTableView->reloadData();
  if (auto navigation = navigationController()) navigation->navigationBar().barTintColor = appDarkBlue();
  // What the server holds may have moved on since the list was last shown (a screening handed
  // in whose reply was lost): every appearance reads the studies anew.
  fetchStudies();
}

void ListOfStudiesViewController::setupTableView() {
  listOfStudyTableView->rowHeight = platform::UITableView::automaticDimension;
  listOfStudyTableView->estimatedRowHeight = 180;
  listOfStudyTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  listOfStudyTableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(studyRows));
  listOfStudyTableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(studyRows));
  listOfStudyTableView->registerNib(platform::UINib::named(ListOfStudiesTableViewCell::identifier),
                                    ListOfStudiesTableViewCell::identifier);
}

void ListOfStudiesViewController::showStudyList() {
  platform::Log::debug("Studies listed: " + std::to_string(listOfStudyViewModel->studyListData.size()));
  listOfStudyTableView->reloadData();
  setupScrollSlider();
  std::weak_ptr<ListOfStudiesViewController> weak = sharedAs<ListOfStudiesViewController>();
  platform::RunLoop::main().post([weak] {
    if (auto screen = weak.lock()) {
      screen->listOfStudyTableView->reloadData();
      screen->setupScrollSlider();
    }
  });
}

void ListOfStudiesViewController::routeByStudyStatus(const std::optional<std::string>& studyNumber,
                                                     const std::optional<std::string>& status,
                                                     const std::optional<std::string>& imageCount) {
  hideLoader(view());
  if ((studyNumber && studyNumber->empty()) || !status) return;
  const auto destination = destinationForStudy(*status, imageCount.value_or(""), storedShowWaitingScreen());
  if (destination) openStudyDestination(*this, *destination);
}

void ListOfStudiesViewController::logoutBtnAction() { logout(); }

void ListOfStudiesViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void ListOfStudiesViewController::logout() {
  // Sign-in becomes the window's root, as after every logout: pushed on this stack, a password
  // reset's return to the root would land back on the signed-out study list. The back end's
  // session ends with it, as at every other logout: left alive, it would outlive the phone's.
  signOut();
}

void ListOfStudiesViewController::setScrollMaximum() {
  const auto overflow = listOfStudyTableView->contentSize().height - scrollSlider->frame().height();
  if (overflow > 0) {
    scrollSlider->setMaximumValue(static_cast<float>(overflow));
    return;
  }
  scrollSlider->setMaximumValue(1.0f);
  scrollSlider->setValue(0.9f);
}

void ListOfStudiesViewController::setupScrollSlider() {
  placeScrollIndicator(*scrollSlider, scrollHidingView->frame().width(), listOfStudyTableView->frame().height());
  scrollSlider->setHidden(false);
  setScrollMaximum();
}

void ListOfStudiesViewController::updateScrollSlider(double offset) {
  setScrollMaximum();
  scrollSlider->setValue(static_cast<float>(offset));
}

}  // namespace app
