#include "src/base/screen_routing.h"
#include "src/home/calendar_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/alerts.h"
#include "src/base/date_helpers.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"
#include "src/home/appointments_view_controller.h"
#include "src/components/calendar_cells.h"
#include "src/app/participant_header.h"
#include "src/base/selected_date.h"
#include "src/base/task_launch.h"
#include "src/home/task_rules.h"
#include "src/network/data_view_model.h"
#include "src/components/screen_request.h"
#include "src/home/home_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/web_api_type.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void CalendarViewController::loadView() {
  auto top = makeHeaderScreen("Your appointments and tasks");
  adoptHeaderScreen(*this, top);
  const auto& root = top.root;
  bgView = std::make_shared<platform::UIView>(CGRect{0, 170, 390, 674});
  monthLabel = makeLabel(CGRect{20, 180, 180, 56}, "", "monthLabel");
  previousWeekBtn = makeButton(CGRect{206, 190, 40, 36}, "<", "previousWeek");
  nextWeekBtn = makeButton(CGRect{250, 190, 40, 36}, ">", "nextWeek");
  addEventBtn = makeButton(CGRect{314, 182, 56, 56}, "+", "addEventBtn");
  for (const auto& button : {previousWeekBtn, nextWeekBtn}) {
    button->setTitleColor(appNavy(), platform::UIControlStateNormal);
    button->titleLabel()->setFont(screenFont("Roboto-Bold", 22));
  }
  auto layout = std::make_shared<platform::UICollectionViewFlowLayout>();
  layout->setScrollDirection(platform::UICollectionViewFlowLayout::ScrollDirection::horizontal);
  layout->setMinimumInteritemSpacing(5);
  layout->setMinimumLineSpacing(5);
  collectionView = std::make_shared<platform::UICollectionView>(CGRect{20, 248, 350, 60}, layout);
  collectionView->setAccessibilityIdentifier("weekStrip");
  collectionView->setBackgroundColor(UIColor::clear());
  scheduleLbl = makeLabel(CGRect{20, 318, 350, 28}, "Schedule", "scheduleLbl");
  tableView = std::make_shared<platform::UITableView>(CGRect{0, 352, 390, 409});
  tableView->setBackgroundColor(UIColor::clear());
  tableView->setAccessibilityIdentifier("dayList");
  noDataFoundLbl = makeEmptyStateLabel("Nothing is planned for this day");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           bgView, monthLabel,
           previousWeekBtn, nextWeekBtn, addEventBtn, collectionView, scheduleLbl, tableView, noDataFoundLbl}) {
    root->addSubview(child);
  }
}

void CalendarViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<CalendarViewController>();
  previousWeekBtn->addTarget(self, &CalendarViewController::previousWeek, platform::UIControlEventTouchUpInside);
  nextWeekBtn->addTarget(self, &CalendarViewController::nextWeek, platform::UIControlEventTouchUpInside);
  sideMenuBtn->addTarget(self, &CalendarViewController::sideMenuBtnAction, platform::UIControlEventTouchUpInside);
  addEventBtn->addTarget(self, &CalendarViewController::addNewEventBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &CalendarViewController::notificationBtnAction,
                             platform::UIControlEventTouchUpInside);
  collectionView->registerClass<CalendarCell>(CalendarCell::reuseIdentifier);
  collectionView->setDataSource(std::static_pointer_cast<platform::UICollectionViewDataSource>(self));
  collectionView->setDelegate(std::static_pointer_cast<platform::UICollectionViewDelegate>(self));
  tableView->registerCell(EventCell::reuseIdentifier, [](const std::string& id) {
    return std::make_shared<EventCell>(platform::UITableViewCell::Style::defaultStyle, id);
  });
  tableView->registerCell(EventTasksTableViewCell::reuseIdentifier, [](const std::string& id) {
    auto cell = std::make_shared<EventTasksTableViewCell>(platform::UITableViewCell::Style::defaultStyle, id);
    cell->awakeFromNib();
    return cell;
  });

  setupWeekStripLayout();
  buildWeek();
  setupTableView();
  showLoader(view());
  loadCalendar();
  setupUI();
  std::weak_ptr<CalendarViewController> weak = self;
  viewModel->reloadScreen = [weak](const auto& idText, const auto& title, const auto& item) {
    if (auto screen = weak.lock()) screen->openCalendarItem(idText, title, item);
  };
}

void CalendarViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setupWeekStripLayout();
  buildWeek();
  setupTableView();
  showLoader(view());
  loadCalendar();
  setupUI();
}

void CalendarViewController::viewDidDisappear(bool animated) {
  platform::UIViewController::viewDidDisappear(animated);
  if (isCoveredByPresentation()) return;
  if (isFromSideMenu && !isTabBarItemSelected) return;
  // Only the calendar itself leaves: a screen it has just pushed stays.
  auto navigation = navigationController();
  if (navigation && navigation->topViewController().get() == this) navigation->popViewController(true);
}

void CalendarViewController::setupUI() {
  noDataFoundLbl->setHidden(false);
  for (const auto& label : {monthLabel, scheduleLbl}) {
    label->setFont(screenFont("Roboto-Regular", 20));
    label->setTextColor(appNavy());
  }
  styleButton(*addEventBtn, static_cast<int>(addEventBtn->frame().width()) / 2, appCyan(), UIColor::white());
  addShadow(*addEventBtn, UIColor::lightGray(), 0, 0, 8, 0.6f);
  if (!applyParticipantHeader({imageShadowView, userImageView, usernameLbl, welcomeLbl}, 20)) return;
  bgView->setBackgroundColor(appOffWhite());
}

void CalendarViewController::setupTableView() {
  tableView->estimatedRowHeight = 100;
  tableView->rowHeight = platform::UITableView::automaticDimension;
  tableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  tableView->setDelegate(calendarRows);
  tableView->setDataSource(calendarRows);
}

void CalendarViewController::setupWeekStripLayout() {
  const auto frame = collectionView->frame();
  const auto width = (frame.width() - 2) / 7;
  collectionView->collectionViewLayout()->setItemSize({width, frame.height() - 2});
}

void CalendarViewController::buildWeek() {
  totalSquares.clear();
  const CalendarHelper helper;
  platform::Date day = helper.startOfWeek(selectedDate());
  for (int i = 0; i < 7; ++i) {
    totalSquares.push_back(day);
    day = helper.calendar.adding(platform::Calendar::Component::day, 1, day).value_or(day);
  }
  monthLabel->setText(dateToString(selectedDate(), "LLLL") + "\n" + dateToString(selectedDate(), "yyyy"));
  reloadStrip();
  refreshDayList();
}

void CalendarViewController::reloadStrip() {
  std::weak_ptr<CalendarViewController> weak = sharedAs<CalendarViewController>();
  platform::RunLoop::main().post([weak] {
    if (auto self = weak.lock()) self->collectionView->reloadData();
  });
}

int CalendarViewController::numberOfItemsInSection(platform::UICollectionView&, int) {
  return static_cast<int>(totalSquares.size());
}

std::shared_ptr<platform::UICollectionViewCell> CalendarViewController::cellForItemAt(
    platform::UICollectionView& collection, platform::IndexPath indexPath) {
  auto cell = collection.dequeueReusableCell<CalendarCell>(CalendarCell::reuseIdentifier, indexPath);
  const auto index = static_cast<std::size_t>(indexPath.item());
  if (!cell || index >= totalSquares.size()) return cell;
  setBorder(*cell->bgDayView, 3, UIColor::clear(), 0);
  cell->dayOfMonth->setText(std::to_string(CalendarHelper().dayOfMonth(totalSquares[index])));
  cell->weekLbl->setText(weekArr[index % weekArr.size()]);
  // The same day, not the same instant: the strip's days start at midnight, the selection at any hour.
  const bool selected = CalendarHelper().calendar.isDate(totalSquares[index], selectedDate());
  cell->bgDayView->setBackgroundColor(selected ? appCyan() : UIColor::clear());
  cell->dayOfMonth->setTextColor(selected ? UIColor::white() : appNavy());
  cell->weekLbl->setTextColor(selected ? UIColor::white() : appNavy());
  if (selected) refreshDayList();
  return cell;
}

void CalendarViewController::didSelectItemAt(platform::UICollectionView&, platform::IndexPath indexPath) {
  const auto index = static_cast<std::size_t>(indexPath.item());
  if (index >= totalSquares.size()) return;
  setSelectedDate(totalSquares[index]);
  reloadStrip();
  refreshDayList();
}

std::optional<platform::CGSize> CalendarViewController::sizeForItemAt(platform::UICollectionView& collection, Layout&,
                                                                      platform::IndexPath) {
  const auto side = collection.frame().width() / 8;
  return platform::CGSize{side, side};
}

void CalendarViewController::refreshDayList() {
  if (viewModel->eventsForSelectedDay().empty()) {
    noDataFoundLbl->setHidden(false);
    tableView->setHidden(true);
    return;
  }
  noDataFoundLbl->setHidden(true);
  tableView->setHidden(false);
  std::weak_ptr<CalendarViewController> weak = sharedAs<CalendarViewController>();
  platform::RunLoop::main().post([weak] {
    if (auto self = weak.lock()) self->tableView->reloadData();
  });
}

void CalendarViewController::shiftSelectedDate(int days) {
  const CalendarHelper helper;
  setSelectedDate(helper.calendar.adding(platform::Calendar::Component::day, days, selectedDate()).value_or(selectedDate()));
  buildWeek();
}

void CalendarViewController::showPreviousWeek() { shiftSelectedDate(-7); }
void CalendarViewController::showNextWeek() { shiftSelectedDate(7); }
void CalendarViewController::previousWeek() { showPreviousWeek(); }
void CalendarViewController::nextWeek() { showNextWeek(); }

void CalendarViewController::loadCalendar() {
  const auto loaded = [](CalendarViewController& screen) {
    std::weak_ptr<CalendarViewController> weak = screen.sharedAs<CalendarViewController>();
    return [weak](auto errorText, auto list) {
      if (auto self = weak.lock()) self->handleCalendarLoaded(errorText, list);
    };
  };
  // The screen reads as it loads and at every appearance, so two reads can be out at once. The reply
  // of an older one that comes last tells nothing newer: it only takes its indicator down.
  const int read = ++calendarReads_;
  const auto superseded = [read](CalendarViewController& screen) {
    if (read == screen.calendarReads_) return false;
    hideLoader(screen.view());
    return true;
  };
  requestForScreen<CalendarViewController, CalendarDataModel>(
      sharedAs<CalendarViewController>(),
      [](const ModelCallback<CalendarDataModel>& callback) {
        Router router;
        DataViewModel::fetchAppointmentList(callback, router);
      },
      [loaded, superseded](CalendarViewController& screen, CalendarDataModel reply) {
        if (superseded(screen)) return;
        screen.viewModel->handleCalendarListResponse(reply, std::nullopt, std::nullopt, loaded(screen));
      },
      [loaded, superseded](CalendarViewController& screen, const RequestFailure& failure) {
        if (superseded(screen)) return;
        const auto text = failure.empty ? std::nullopt : std::optional(failure.text);
        screen.viewModel->handleCalendarListResponse(std::nullopt, std::nullopt, text, loaded(screen));
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

void CalendarViewController::handleCalendarLoaded(const std::optional<std::string>& errorText,
                                                  const std::optional<std::vector<CalendarModel>>&) {
  // The screen's own indicator, shown as it appeared, comes down with the request's.
  hideLoader(view());
  if (errorText) return showAlert(*errorText, "", "Retry");
  refreshDayList();
}

void CalendarViewController::pushFromCalendar(const std::string& storyboard, const std::string& identifier,
                                              const std::function<void(platform::UIViewController&)>& prepare) {
  isFromSideMenu = true;
  pushScene(*this, storyboard, identifier, prepare);
}

void CalendarViewController::addNewEventBtnAction() {
  pushFromCalendar("Calendar", "AppointmentsViewController", [](platform::UIViewController& next) {
    if (auto* appointment = dynamic_cast<AppointmentsViewController*>(&next)) appointment->isNewAppointment = true;
  });
}

void CalendarViewController::notificationBtnAction() {
  pushFromCalendar("Main", "NotificationsViewController");
}

void CalendarViewController::sideMenuBtnAction() {
  presentSideMenu(*this, std::static_pointer_cast<SideBarViewControllerDelegate>(sharedAs<CalendarViewController>()));
}

void CalendarViewController::didSelectSideMenuItem(const std::optional<std::string>& row) {
  BaseViewController::didSelectSideMenuItem(row);
}

void CalendarViewController::openCalendarItem(const std::optional<std::string>& idText,
                                              const std::optional<std::string>& title,
                                              const std::optional<CalendarModel>& item) {
  hideLoader(view());
  if (idText && idText->empty()) return;
  if (item && item->type == TypeEnum::task) {
    TaskLaunchValues values;
    values.surveyId = idText.value_or("0");
    // The day list opens only the three surveys whose titles the task routing knows.
    if (title) {
      if (auto route = routeForTask(*title, SegmentType::Pending)) values.surveyTitle = route->surveyTitle;
    }
    return pushFromCalendar("Main", "SurveyViewController", [&values](platform::UIViewController& next) {
      if (auto* target = dynamic_cast<TaskLaunchTarget*>(&next)) target->prepareForTask(values);
    });
  }
  pushFromCalendar("Calendar", "AppointmentsViewController", [&](platform::UIViewController& screen) {
    auto* next = dynamic_cast<AppointmentsViewController*>(&screen);
    if (!next) return;
    const CalendarModel none;
    const CalendarModel& from = item ? *item : none;
    next->titleData = from.title.value_or("");
    next->startDateA = from.startDateA.value_or("");
    next->endDateA = from.endDateA.value_or("");
    next->startDate = from.startDate.value_or("");
    next->endDate = from.endDate.value_or("");
    next->appointmentID = idText.value_or("");
    next->descriptionStr = from.datumDescription.value_or("");
    next->memberEmail = from.physician.value_or("");
    next->frequencyStr = from.frequency.value_or("");
  });
}

}  // namespace app
