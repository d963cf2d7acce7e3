#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/progress_view.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/base/health_data_sync.h"
#include "platform/cloud/firestore.h"
#include "src/app/side_bar_view_controller.h"
#include "src/home/home_view_model.h"
#include "src/home/task_rows.h"
#include "src/app/participant_header.h"
#include "src/base/unsent_words.h"

namespace app {

struct RequestFailure;

// The home tab: the participant's header and study progress, the Pending, Completed and Flare
// segments of the task table, and, after each task-list reply, the medical-history and
// health-data questions.
class HomeViewController : public BaseViewController, public SideBarViewControllerDelegate,
                           public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void didSelectSideMenuItem(const std::optional<std::string>& row) override;

  void myTaskBtnaction();
  void completedTaskBtnAction();
  void flareTasksBtnAction();
  void sideMenuBtnAction();
  void notificationBtnAction();

  // Shows on the chat tab's badge how many study-team messages are unread, and clears it once
  // none is; signs the chat user in first when none is. A new appearance replaces the listener
  // of the last one.
  virtual void observeUnreadChat();
  virtual void setupScrollSlider();
  virtual void fetchTaskList();
  virtual void fetchFlareTaskList();
  virtual void setupHomeHeader();
  virtual void setupTaskTable();
  virtual void bindViewModel();
  virtual void updateEmptyState();

  // The list's outcome: an error message or the list. A session found ended leads to sign-in on
  // the request road before it gets here.
  void handleTaskListReply(const std::optional<std::string>& message, std::optional<TaskListModel> reply);
  void handleFlareTaskListReply(const std::optional<std::string>& message, std::optional<std::vector<TaskList>> reply);
  void showTaskListFailure(const std::string& message);
  void syncScrollSlider(double offset);
  void listenForUnreadChat();
  virtual void runEntryGate(const TaskListModel& reply);
  void acceptHealthSync();
  virtual void requestHealthAuthorization();
  void declineHealthSync();
  // The progress card's links.
  void openSurveyList();
  void openFlareHome();

  std::shared_ptr<platform::UIView> segmentView;
  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UILabel> usernameLbl;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UILabel> welcomeLbl;
  std::shared_ptr<platform::UIProgressView> progressView;
  std::shared_ptr<platform::UIView> surveyProgressView;
  // Open the survey list and the flare home; the flare home has no link to itself.
  std::shared_ptr<platform::UIButton> allSurveysBtn;
  std::shared_ptr<platform::UIButton> flareHomeBtn;
  std::shared_ptr<platform::UILabel> surveyProgressLbl;
  std::shared_ptr<platform::UIButton> completedTasks;
  std::shared_ptr<platform::UILabel> flareTasksLbl;
  std::shared_ptr<platform::UIButton> flareTasks;
  std::shared_ptr<platform::UIButton> myTasksBtn;
  std::shared_ptr<platform::UITableView> tasktListTableView;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UILabel> studyProgressLbl;
  std::shared_ptr<platform::UILabel> myTasksLbl;
  std::shared_ptr<platform::UILabel> completedTasksLbl;
  std::shared_ptr<platform::UILabel> noDataFoundLbl;
  std::shared_ptr<platform::UIView> scrollHidingView;
  std::shared_ptr<platform::UISlider> scrollSlider;
  std::shared_ptr<platform::UIStackView> stackViewSegment;
  std::shared_ptr<platform::UIView> viewFlareBackground;
  std::shared_ptr<platform::UIButton> sideMenuBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;

  std::shared_ptr<HomeViewModel> viewModel = std::make_shared<HomeViewModel>();
  // Asks for health-data permission when the participant agrees; none where no health subsystem
  // is registered.
  std::shared_ptr<HealthDataSync> healthDataService = makeHealthDataSync();
  std::shared_ptr<TaskRows> taskRows;
  std::optional<SegmentType> segmentType;
  std::vector<TaskList> completedTaskListArr;
  std::vector<TaskList> inProgressTasks;
  std::vector<TaskList> flareTasksList;
  std::shared_ptr<platform::ListenerRegistration> listener;
  std::optional<std::vector<platform::DocumentSnapshot>> documents;

 protected:
  // The flare home has only the Pending and Completed segments.
  virtual bool showsFlareSegment() const { return true; }
  ParticipantHeader header() const;
  // Stores the enciphered "YES" that says the home screen has been shown.
  static void markHomeScreenVisited();
  // Starts the daily health sync when the participant agreed to it, else asks.
  void runHealthStep();
  void reloadTable();
  // The Pending caption cyan, the others white, all rounded.
  void styleSegmentCaptions();
  void styleProgressArea();

 private:
  // Selects one segment: its button and cyan caption, the others plain.
  void selectSegment(SegmentType segment);
  void showSegment();
  void openMedicalHistorySurvey();
  // Home itself is what the participant sees: appeared, the top of its stack, and no screen (the
  // side menu, a page it opened) presented over it; an alert over it may be.
  bool isOnShow() const;

  // The task-list reads sent so far: only the latest one's answer is shown and asked after, so
  // a read overtaken by the next appearance's (a start's first, under the lock) shows nothing.
  int taskListReads_ = 0;
};

}  // namespace app
