#include "src/home/home_view_controller.h"

#include "platform/cloud/auth.h"
#include "platform/foundation/run_loop.h"
#include "platform/security/keychain.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/nib.h"
#include "src/base/error_alert_title.h"
#include "src/base/alerts.h"
#include "src/base/encryption.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/base/chat_badge.h"
#include "src/components/screen_request.h"
#include "src/components/scroll_slider.h"
#include "src/components/tasks_table_view_cell.h"
#include "src/home/task_routing.h"
#include "src/home/task_rules.h"
#include "src/network/chat_sign_in.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"

namespace app {

using platform::UIColor;

namespace {

constexpr std::uint32_t allCorners = 0xF;

void styleCaption(platform::UILabel& caption, bool selected) {
  caption.setBackgroundColor(selected ? appCyan() : UIColor::white());
  caption.setTextColor(selected ? UIColor::white() : appNavy());
}

}  // namespace

ParticipantHeader HomeViewController::header() const {
  return {imageShadowView, userImageView, usernameLbl, welcomeLbl};
}

void HomeViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<HomeViewController>();
  myTasksBtn->addTarget(self, &HomeViewController::myTaskBtnaction, platform::UIControlEventTouchUpInside);
  completedTasks->addTarget(self, &HomeViewController::completedTaskBtnAction, platform::UIControlEventTouchUpInside);
  if (flareTasks) {
    flareTasks->addTarget(self, &HomeViewController::flareTasksBtnAction, platform::UIControlEventTouchUpInside);
  }
  sideMenuBtn->addTarget(self, &HomeViewController::sideMenuBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &HomeViewController::notificationBtnAction, platform::UIControlEventTouchUpInside);
  allSurveysBtn->addTarget(self, &HomeViewController::openSurveyList, platform::UIControlEventTouchUpInside);
  flareHomeBtn->addTarget(self, &HomeViewController::openFlareHome, platform::UIControlEventTouchUpInside);
  bindViewModel();
}

void HomeViewController::openSurveyList() { pushScene(*this, "Main", "EczemaSurveysViewController"); }

void HomeViewController::openFlareHome() { pushScene(*this, "Main", "FlaresHomeViewController"); }

void HomeViewController::bindViewModel() {
  std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
  viewModel->reloadScreen = [weak](const std::optional<std::string>& idText, const std::optional<std::string>& name) {
    if (auto self = weak.lock()) openTask(*self, self->segmentType, idText, name);
  };
  viewModel->reloadShowAlert = [](const std::optional<std::string>&) {
    showAlert("This task is already completed.", "", "OK");
  };
  viewModel->handleScroll = [weak](double offset) {
    if (auto self = weak.lock()) self->syncScrollSlider(offset);
  };
}

void HomeViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  markHomeScreenVisited();
  viewFlareBackground->setHidden(Stored::healthConditions.value() == "HEALTHY_CONTROL");
  stackViewSegment->setNeedsLayout();
  stackViewSegment->layoutIfNeeded();
  setupHomeHeader();
  setupTaskTable();
  if (segmentType == SegmentType::Flare) {
    fetchFlareTaskList();
  } else {
    fetchTaskList();
  }
  observeUnreadChat();
}

// The chat user is signed in here too, so that the study team's messages show on the chat tab's
// badge before the chat is first opened.
void HomeViewController::observeUnreadChat() {
  std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
  signInToChat([weak] {
    if (auto self = weak.lock()) self->listenForUnreadChat();
  });
}

void HomeViewController::listenForUnreadChat() {
  const auto user = platform::Auth::auth().currentUser();
  if (!user) return;
  if (listener) listener->remove();
  std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
  listener = platform::Firestore::firestore()
                 ->collection(chatMessagesPath(user->uid))
                 .order("createdAt")
                 .addSnapshotListener([weak, uid = user->uid](const std::optional<platform::QuerySnapshot>& snapshot,
                                                              const std::optional<std::string>&) {
                   auto self = weak.lock();
                   if (!self || !snapshot) return;
                   self->documents = snapshot->documents;
                   auto tabs = self->tabBarController();
                   auto item = tabs ? chatTabItem(tabs->tabBar()) : nullptr;
                   if (!item) return;
                   // The chat tab shows how many of the study team's messages wait unread.
                   const int unread = unreadStudyTeamMessages(*snapshot, uid);
                   item->badgeValue = unread > 0 ? std::to_string(unread) : "";
                   item->badgeColor = unread > 0 ? UIColor::red() : UIColor::clear();
                 });
}

void HomeViewController::markHomeScreenVisited() {
  platform::Keychain::standard().set(Encryption::shared().encrypt("YES"), KeychainItem::isHomeScreenVisited);
}

void HomeViewController::setupHomeHeader() {
  if (!segmentType) {
    segmentType = SegmentType::Pending;
    myTasksBtn->setSelected(true);
    styleSegmentCaptions();
  }
  noDataFoundLbl->setHidden(true);
  noDataFoundLbl->setText("You don\u2019t have any pending tasks yet");
  progressView->progressTintColor = UIColor::orange();
  if (!applyParticipantHeader(header(), 17)) return;
  styleProgressArea();
}

void HomeViewController::styleSegmentCaptions() {
  // The rounded masks take the captions' bounds: the stack shares out its row first.
  stackViewSegment->setNeedsLayout();
  stackViewSegment->layoutIfNeeded();
  for (const auto& caption : {myTasksLbl, completedTasksLbl, flareTasksLbl}) {
    if (!caption) continue;
    styleCaption(*caption, caption == myTasksLbl);
    caption->setFont(screenFont("Roboto-Regular", 17));
    roundCorners(*caption, allCorners, 5);
  }
}

void HomeViewController::styleProgressArea() {
  setWhiteBorder(*surveyProgressView, 5);
  studyProgressLbl->setFont(screenFont("Roboto-Regular", 14));
  studyProgressLbl->setTextColor(appNavy());
  bgView->setBackgroundColor(appOffWhite());
}

void HomeViewController::setupTaskTable() {
  tasktListTableView->estimatedRowHeight = 100;
  tasktListTableView->rowHeight = platform::UITableView::automaticDimension;
  tasktListTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  taskRows = std::make_shared<TaskRows>(viewModel);
  tasktListTableView->setDelegate(taskRows);
  tasktListTableView->setDataSource(taskRows);
  tasktListTableView->registerNib(platform::UINib::named(TasksTableViewCell::nibName), TasksTableViewCell::nibName);
}

void HomeViewController::fetchTaskList() {
  const int read = ++taskListReads_;
  requestForScreen(
      sharedAs<HomeViewController>(), WebApiType::GetTaskList(), &DataViewModel::decodeTaskList,
      [read](HomeViewController& screen, TaskListDataModel reply) {
        if (read == screen.taskListReads_) screen.handleTaskListReply(std::nullopt, std::move(reply.data));
      },
      [read](HomeViewController& screen, const RequestFailure& failure) {
        if (read == screen.taskListReads_) screen.handleTaskListReply(failure.text, std::nullopt);
      },
      {.send = RouterSend::data});
}

void HomeViewController::showTaskListFailure(const std::string& message) {
  showAlert(alertTitleForError(message, ErrorTitleList::network), "", "Retry");
}

void HomeViewController::handleTaskListReply(const std::optional<std::string>& message,
                                             std::optional<TaskListModel> reply) {
  studyProgressLbl->setText("0%");
  progressView->setProgress(0);
  if (message || !reply) return showTaskListFailure(message.value_or(reply_texts::unexpectedReply));
  for (const TaskList& task : reply->list) {
    if (task.taskStatus == "completed") taskHandedIn(task.taskName.value_or(""), taskIdText(task), false);
  }
  viewModel->groupTasksByStatus(*reply);
  const auto progress = reply->totalProgress.value_or(0);
  progressView->setProgress(static_cast<float>(progress) * 0.01f);
  progressView->setProgress(progressView->progress(), true);
  studyProgressLbl->setText(std::to_string(progress) + "%");
  Stored::currentWeek.setOrRemove(reply->currentWeek);
  viewModel->segmentType = segmentType;
  completedTaskListArr.clear();
  inProgressTasks.clear();
  for (const TaskList& task : reply->list) {
    if (!task.taskStatus) continue;
    (*task.taskStatus == "completed" ? completedTaskListArr : inProgressTasks).push_back(task);
  }
  updateEmptyState();
  std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
  platform::RunLoop::main().post([weak, gate = std::move(*reply)] {
    auto self = weak.lock();
    // Only a participant who sees home is asked: a reply that comes under the lock (a start's first
    // read) asks nothing, since the unlock brings home back and it reads and asks again; nor one
    // that comes while the side menu or anything else lies over home.
    if (self && self->isOnShow()) self->runEntryGate(gate);
  });
}

void HomeViewController::fetchFlareTaskList() {
  requestForScreen(
      sharedAs<HomeViewController>(), WebApiType::GetFlareTaskList(), &DataViewModel::decodeFlareTaskList,
      [](HomeViewController& screen, FlareTaskListDataModel reply) {
        screen.handleFlareTaskListReply(std::nullopt, std::move(reply.data));
      },
      [](HomeViewController& screen, const RequestFailure& failure) {
        screen.handleFlareTaskListReply(failure.text, std::nullopt);
      },
      {.send = RouterSend::data});
}

void HomeViewController::handleFlareTaskListReply(const std::optional<std::string>& message,
                                                  std::optional<std::vector<TaskList>> reply) {
  flareTasksList.clear();
  if (message || !reply) return showTaskListFailure(message.value_or(reply_texts::unexpectedReply));
  for (const TaskList& task : *reply) {
    if (task.taskPercentage == 100) taskHandedIn(task.taskName.value_or(""), taskIdText(task), true);
  }
  viewModel->storeFlareTasks(*reply);
  viewModel->segmentType = segmentType;
  flareTasksList = std::move(*reply);
  updateEmptyState();
  reloadTable();
}

void HomeViewController::reloadTable() {
  std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
  platform::RunLoop::main().post([weak] {
    if (auto self = weak.lock()) {
      self->tasktListTableView->reloadData();
      self->setupScrollSlider();
    }
  });
}

void HomeViewController::updateEmptyState() {
  const std::vector<TaskList>& deciding = segmentType == SegmentType::Pending     ? inProgressTasks
                                          : segmentType == SegmentType::Completed ? completedTaskListArr
                                                                                  : flareTasksList;
  tasktListTableView->setHidden(deciding.empty());
  noDataFoundLbl->setHidden(!deciding.empty());
}

void HomeViewController::selectSegment(SegmentType segment) {
  segmentType = segment;
  myTasksBtn->setSelected(segment == SegmentType::Pending);
  completedTasks->setSelected(segment == SegmentType::Completed);
  styleCaption(*myTasksLbl, segment == SegmentType::Pending);
  styleCaption(*completedTasksLbl, segment == SegmentType::Completed);
  if (flareTasks) {
    flareTasks->setSelected(segment == SegmentType::Flare);
    styleCaption(*flareTasksLbl, segment == SegmentType::Flare);
  }
}

void HomeViewController::showSegment() {
  viewModel->segmentType = segmentType;
  updateEmptyState();
  tasktListTableView->reloadData();
  setupScrollSlider();
}

void HomeViewController::myTaskBtnaction() {
  selectSegment(myTasksBtn->isSelected() ? SegmentType::Completed : SegmentType::Pending);
  showSegment();
}

void HomeViewController::completedTaskBtnAction() {
  selectSegment(completedTasks->isSelected() ? SegmentType::Pending : SegmentType::Completed);
  showSegment();
}

void HomeViewController::flareTasksBtnAction() {
  selectSegment(SegmentType::Flare);
  fetchFlareTaskList();
  showSegment();
}

void HomeViewController::setupScrollSlider() {
  app::setupScrollSlider(*scrollSlider, *scrollHidingView, *tasktListTableView);
}

void HomeViewController::syncScrollSlider(double offset) {
  app::syncScrollSlider(*scrollSlider, *tasktListTableView, offset);
}

void HomeViewController::sideMenuBtnAction() {
  presentSideMenu(*this, std::static_pointer_cast<SideBarViewControllerDelegate>(sharedAs<HomeViewController>()));
}

void HomeViewController::didSelectSideMenuItem(const std::optional<std::string>& row) {
  BaseViewController::didSelectSideMenuItem(row);
}

void HomeViewController::notificationBtnAction() { pushScene(*this, "Main", "NotificationsViewController"); }

}  // namespace app
