/*
 * Fetches the participant's screening review once, when the view loads, and lists it in a table.
 * The reply goes through the view model to handleScreeningDataReply, which fills profileQuesArr
 * and asks for a reload; the row methods then read that array. Its last entry gets no row but
 * travels on with the others to the photographs screen. The row count, the heights and the cells
 * must all leave out that same entry.
 */
#include "src/account/profile_quest_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/nib.h"
#include "src/account/profile_quest_table_view_cell.h"
#include "src/base/alerts.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/components/profile_photos_handover.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"

namespace app {

using platform::CGRect;

void ProfileQuestViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  auto header = makeScreenHeader("Screening Answers", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  notificationBtn = header.notificationButton;
  titleLbl = header.title;
  bgView = std::make_shared<platform::UIView>(CGRect{0, 100, 390, 744});
  quesTableView = std::make_shared<platform::UITableView>(CGRect{0, 104, 390, 652});
  quesTableView->setAccessibilityIdentifier("quesTableView");
  goToPhotosBtn = makeButton(CGRect{24, 772, 342, 52}, "PHOTOS", "goToPhotosBtn");
  root->addSubview(header.view);
  // Added before the table and the button so that it lies behind them.
  root->addSubview(bgView);
  root->addSubview(quesTableView);
  root->addSubview(goToPhotosBtn);
}

void ProfileQuestViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The identifier given here must be the one cellForRowAt dequeues with, and it has to be
  // registered before the table asks for its first cell.
  quesTableView->registerNib(platform::UINib::named(ProfileQuestTableViewCell::nibName),
                             ProfileQuestTableViewCell::nibName);
  quesTableView->setDataSource(
      std::static_pointer_cast<platform::UITableViewDataSource>(sharedAs<ProfileQuestViewController>()));
  quesTableView->setDelegate(
      std::static_pointer_cast<platform::UITableViewDelegate>(sharedAs<ProfileQuestViewController>()));
  auto self = sharedAs<ProfileQuestViewController>();
  constexpr auto tap = platform::UIControlEventTouchUpInside;
  backBtn->addTarget(self, &ProfileQuestViewController::backBtnAction, tap);
  notificationBtn->addTarget(self, &ProfileQuestViewController::notificationBtnAction, tap);
  goToPhotosBtn->addTarget(self, &ProfileQuestViewController::goToPhotosBtnAction, tap);
  setUpView();
  setUpTable();
  fetchScreeningData();
}

void ProfileQuestViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Runs on each appearance, also on coming back from a pushed screen, so the colours and the
  // hidden tab bar are set again here. The fetch stays in viewDidLoad, so coming back keeps the
  // list already read.
  setUpTable();
  setUpView();
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
}

void ProfileQuestViewController::setUpTable() { quesTableView->setBackgroundColor(appOffWhite()); }

void ProfileQuestViewController::setUpView() {
  bgView->setBackgroundColor(appOffWhite());
  goToPhotosBtn->setTitle("PHOTOS", platform::UIControlStateNormal);
  goToPhotosBtn->setEnabled(true);
  styleButton(*goToPhotosBtn, 26, appCyan(), platform::UIColor::white());
}

void ProfileQuestViewController::fetchScreeningData() {
  // A study or user id that is not stored is sent as an empty text; the request still goes.
  const TextParameters body = {{"studyId", Stored::studySelected.valueOr("")},
                               {"type", "screening"},
                               {"userId", Stored::userId.valueOr("")}};
  requestForScreen(
      sharedAs<ProfileQuestViewController>(), WebApiType::GetScreeningData(body), &DataViewModel::decodeScreeningReview,
      [](ProfileQuestViewController& screen, const ScreeningDataModel& reply) {
        screen.viewModel.handleScreeningDataResponse(reply, std::nullopt, std::nullopt, screen.screeningReplyHandler());
      },
      [](ProfileQuestViewController& screen, const RequestFailure& failure) {
        // A failure takes the same way through the view model as a reply, with its text in place
        // of the data, so one completion handles both outcomes.
        screen.viewModel.handleScreeningDataResponse(std::nullopt, std::nullopt, failure.text,
                                                     screen.screeningReplyHandler());
      },
      {.offlineTitle = std::nullopt});
}

SettingsViewModel::ScreeningCompletion ProfileQuestViewController::screeningReplyHandler() {
  // The view model is a member of this screen, so a completion holding the screen strongly could
  // keep both alive. With the weak pointer, a reply that comes after the screen is gone is
  // dropped.
  std::weak_ptr<ProfileQuestViewController> weak = sharedAs<ProfileQuestViewController>();
  return [weak](std::optional<std::string> errorText, std::optional<std::vector<ScreeningAccountModel>> list) {
    if (auto self = weak.lock()) self->handleScreeningDataReply(errorText, list);
  };
}

void ProfileQuestViewController::handleScreeningDataReply(const std::optional<std::string>& errorText,
                                                          const std::optional<std::vector<ScreeningAccountModel>>& list) {
  // The text's presence decides, not its content: even an empty one counts as an error. The
  // entries already held stay as they were.
  if (errorText) return showAlert(*errorText, "", "Retry");
  if (!list) return;
  profileQuesArr = *list;
  platform::Log::info("Screening review: " + std::to_string(profileQuesArr.size()) + " entries");
  if (profileQuesArr.empty()) return;
  std::weak_ptr<platform::UITableView> table = quesTableView;
  // The reload runs in a later turn of the main loop and holds the table weakly, so a screen
  // closed in between is not kept alive for it.
  platform::RunLoop::main().post([table] {
    if (auto alive = table.lock()) alive->reloadData();
  });
}

const ScreeningAccountModel* ProfileQuestViewController::answeredEntry(int row) const {
  // With 5 entries, rows 0 to 3 give an entry and row 4 gives none, as 4 + 1 reaches the size.
  // Adding 1 to the row instead of taking 1 from the unsigned size keeps an empty list from
  // wrapping to a huge bound. The pointer is valid only until profileQuesArr is next assigned.
  if (row < 0 || static_cast<std::size_t>(row) + 1 >= profileQuesArr.size()) return nullptr;
  return &profileQuesArr[static_cast<std::size_t>(row)];
}

int ProfileQuestViewController::numberOfRowsInSection(platform::UITableView&, int) {
  // A list holding only its last entry gives 0 rows; the empty case is apart because it would
  // otherwise give -1.
  return profileQuesArr.empty() ? 0 : static_cast<int>(profileQuesArr.size()) - 1;
}

platform::CGFloat ProfileQuestViewController::heightForRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  const ScreeningAccountModel* entry = answeredEntry(indexPath.row);
  return entry ? ProfileQuestTableViewCell::heightFor(entry->question, entry->answer) : 0;
}

std::shared_ptr<platform::UITableViewCell> ProfileQuestViewController::cellForRowAt(platform::UITableView& table,
                                                                                    platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<ProfileQuestTableViewCell>(ProfileQuestTableViewCell::nibName, indexPath);
  const ScreeningAccountModel* entry = answeredEntry(indexPath.row);
  if (!cell || !entry) return cell;
  cell->setBackgroundColor(appOffWhite());
  cell->show(indexPath.row, entry->question, entry->answer);
  return cell;
}

void ProfileQuestViewController::goToPhotosBtnAction() {
  // The whole list goes, the entry without a row included. The lambda refers to this local copy,
  // so it may run only while pushScene does.
  const auto entries = profileQuesArr;
  pushScene<ProfilePhotosTarget>(
      *this, "Settings", "ProfilePhotosViewController",
      [&entries](ProfilePhotosTarget& photos) { photos.prepareProfilePhotos(false, entries); });
}

void ProfileQuestViewController::notificationBtnAction() { pushScene(*this, "Main", "NotificationsViewController"); }

void ProfileQuestViewController::backBtnAction() {
  // Cleared before the pop, so whatever runs as the screen beneath returns already finds it false.
  isFromSideMenu = false;
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
