#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/ui/collections/collection_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/home/calendar_rows.h"
#include "src/home/calendar_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's appointments and study tasks one day at a time, under a week strip.
class CalendarViewController : public BaseViewController,
                               public SideBarViewControllerDelegate,
                               public platform::UICollectionViewDataSource,
                               public platform::UICollectionViewDelegateFlowLayout,
                               public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void didSelectSideMenuItem(const std::optional<std::string>& row) override;

  void previousWeek();
  void nextWeek();
  void sideMenuBtnAction();
  void addNewEventBtnAction();
  void notificationBtnAction();

  int numberOfItemsInSection(platform::UICollectionView& collection, int section) override;
  std::shared_ptr<platform::UICollectionViewCell> cellForItemAt(platform::UICollectionView& collection,
                                                                platform::IndexPath indexPath) override;
  void didSelectItemAt(platform::UICollectionView& collection, platform::IndexPath indexPath) override;
  std::optional<platform::CGSize> sizeForItemAt(platform::UICollectionView& collection, Layout& layout,
                                                platform::IndexPath indexPath) override;

  virtual void setupUI();
  virtual void setupTableView();
  virtual void setupWeekStripLayout();
  virtual void buildWeek();
  virtual void loadCalendar();
  virtual void showPreviousWeek();
  virtual void showNextWeek();
  void shiftSelectedDate(int days);
  // The list handed over is not used: the rows come from the selected day's items.
  void handleCalendarLoaded(const std::optional<std::string>& errorText,
                            const std::optional<std::vector<CalendarModel>>& list);
  void openCalendarItem(const std::optional<std::string>& idText, const std::optional<std::string>& title,
                        const std::optional<CalendarModel>& item);

  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UILabel> usernameLbl;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UILabel> noDataFoundLbl;
  std::shared_ptr<platform::UILabel> scheduleLbl;
  std::shared_ptr<platform::UILabel> monthLabel;
  std::shared_ptr<platform::UITableView> tableView;
  std::shared_ptr<platform::UICollectionView> collectionView;
  std::shared_ptr<platform::UIButton> addEventBtn;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UIButton> previousWeekBtn;
  std::shared_ptr<platform::UIButton> nextWeekBtn;
  std::shared_ptr<platform::UIButton> sideMenuBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<platform::UILabel> welcomeLbl;

  std::vector<platform::Date> totalSquares;
  std::shared_ptr<CalendarViewModel> viewModel = std::make_shared<CalendarViewModel>();
  std::shared_ptr<CalendarRows> calendarRows = std::make_shared<CalendarRows>(viewModel);
  std::vector<std::string> weekArr{"S", "M", "T", "W", "T", "F", "S"};

 private:
  void refreshDayList();
  void reloadStrip();
  // Sets `isFromSideMenu` and pushes the scene, prepared, animated.
  void pushFromCalendar(const std::string& storyboard, const std::string& identifier,
                        const std::function<void(platform::UIViewController&)>& prepare = {});

  // Reads of the calendar sent so far; only the newest one's reply is shown.
  int calendarReads_ = 0;
};

}  // namespace app
