#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/components/screen_request.h"
#include "src/diaries/my_diary_table_source.h"
#include "src/diaries/my_diary_view_model.h"
#include "src/base/task_launch.h"
#include "src/base/unsent_words.h"

namespace app {

// The diary: voice notes, photo diary entries and text notes under a segmented control; opens
// the player, a note, a photo or a new entry. The recordings kept on the phone and not sent head
// the voice list, each to send or delete.
class MyDiaryViewController : public BaseViewController,
                              public SideBarViewControllerDelegate,
                              public TaskLaunchTarget,
                              public KeptRecordingCellDelegate,
                              public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  // The add button and the list keep inside the safe area, clear of the tab bar.
  void viewDidLayoutSubviews() override;
  void didSelectSideMenuItem(const std::optional<std::string>& row) override;
  void prepareForTask(const TaskLaunchValues& values) override;
  void sendRecordingTapped(const KeptRecording& recording) override;
  // Asks first: a recording not sent exists nowhere else; one not confirmed may.
  void deleteRecordingTapped(const KeptRecording& recording) override;

  void segmentedControlValueChanged();
  void sideMenuBtnAction();
  void addNewVoiceNoteBtnAction();
  void notificationBtnAction();

  virtual void setUpSegments();
  virtual void loadSelectedList();
  virtual void setUpView();
  virtual void segmentChanged();
  virtual void setUpTableView();
  virtual void bindViewModel();
  virtual void loadVoiceNotes();
  virtual void loadFlareVoiceNotes();
  virtual void loadTextNotes();
  virtual void loadPhotoDiary();

  void openPlayRecording(const std::optional<MyDiaryModel>& entry, const std::optional<std::string>& duration);
  void openNote(const std::optional<NotesDataModel>& note);
  void presentPhotoReview(const std::shared_ptr<platform::UIImage>& image);
  void openNewEntry();
  void popIfNeeded();

  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UILabel> usernameLbl;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UILabel> welcomeLbl;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UITableView> diaryTableView;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UISegmentedControl> notesSegmentControl;
  std::shared_ptr<platform::UILabel> noDataFoundLbl;
  std::shared_ptr<platform::UIButton> addVoiceNoteBtn;
  std::shared_ptr<platform::UIButton> sideMenuBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;

  bool isFromTasks = false;
  bool isFlare = false;
  std::string selectedSegment;
  std::shared_ptr<MyDiaryViewModel> viewModel = std::make_shared<MyDiaryViewModel>();
  std::shared_ptr<MyDiaryTableSource> tableSource = std::make_shared<MyDiaryTableSource>(viewModel);

 private:
  // The selected segment's list: 0 voice, 1 photos, 2 notes.
  int selectedList() const;
  void showList(const std::optional<std::string>& errorText, bool hasEntries, bool reloadWhenEmpty, bool emptyOnError);
  // The recordings on the phone read anew into the voice list, as a failed send left them.
  void showKeptRecordingsAgain();
  // The completion of one list: the alert or the rows, when it is still the list asked for last.
  template <class Entry>
  MyDiaryViewModel::ListCompletion<Entry> listArrived(int list, bool reloadWhenEmpty, bool emptyOnError);
};

}  // namespace app
