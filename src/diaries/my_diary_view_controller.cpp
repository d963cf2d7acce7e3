#include "src/diaries/my_diary_view_controller.h"

#include <charconv>
#include <type_traits>

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/base/styling_layout.h"
#include "src/base/session_store.h"
#include "src/diaries/diary_navigation.h"
#include "src/diaries/diary_texts.h"
#include "src/network/data_view_model.h"
#include "src/diaries/diary_row_cells.h"
#include "src/diaries/my_notes_view_controller.h"
#include "src/diaries/photos_diary_table_view_cell.h"
#include "src/diaries/play_recording_view_controller.h"
#include "src/diaries/voice_recording_view_controller.h"
#include "src/app/participant_header.h"
#include "src/base/photo_review_handover.h"
#include "src/base/error_alert_title.h"
#include "src/components/screen_request.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void MyDiaryViewController::loadView() {
  const HeaderScreen top = makeHeaderScreen("Welcome to your diary");
  adoptHeaderScreen(*this, top);
  titleLbl = makeLabel(CGRect{90, 52, 190, 30}, "My Diary", "titleLbl");
  titleLbl->setTextAlignment(platform::NSTextAlignment::center);
  bgView = std::make_shared<platform::UIView>(CGRect{0, 172, 390, 672});
  notesSegmentControl = std::make_shared<platform::UISegmentedControl>(std::vector<std::string>{});
  notesSegmentControl->setFrame(CGRect{24, 186, 342, 36});
  notesSegmentControl->setAccessibilityIdentifier("notesSegmentControl");
  diaryTableView = std::make_shared<platform::UITableView>(CGRect{24, 232, 342, 600});
  diaryTableView->setAccessibilityIdentifier("diaryTableView");
  diaryTableView->setBackgroundColor(UIColor::clear());
  noDataFoundLbl = makeEmptyStateLabel("No entries yet");
  noDataFoundLbl->setHidden(true);
  addVoiceNoteBtn = makeButton(CGRect{302, 756, 64, 64}, "+", "addVoiceNoteBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           titleLbl, bgView, notesSegmentControl, diaryTableView, noDataFoundLbl, addVoiceNoteBtn}) {
    top.root->addSubview(child);
  }
}

void MyDiaryViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpTableView();
  bindViewModel();
  setUpSegments();
  auto self = sharedAs<MyDiaryViewController>();
  notesSegmentControl->addTarget(self, &MyDiaryViewController::segmentedControlValueChanged,
                                 platform::UIControlEventValueChanged);
  addVoiceNoteBtn->addTarget(self, &MyDiaryViewController::addNewVoiceNoteBtnAction,
                             platform::UIControlEventTouchUpInside);
  sideMenuBtn->addTarget(self, &MyDiaryViewController::sideMenuBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &MyDiaryViewController::notificationBtnAction,
                             platform::UIControlEventTouchUpInside);
  addVoiceNoteBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 30));
  noDataFoundLbl->setFont(screenFont("Roboto-Regular", 17));
}

void MyDiaryViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setUpView();
  loadSelectedList();
  bindViewModel();
}

void MyDiaryViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  placeAboveSafeBottom(*addVoiceNoteBtn, *view(), 16);
  setBottom(*diaryTableView, safeBottom(*view()));
}

void MyDiaryViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  popIfNeeded();
}

void MyDiaryViewController::didSelectSideMenuItem(const std::optional<std::string>& row) {
  BaseViewController::didSelectSideMenuItem(row);
}

void MyDiaryViewController::prepareForTask(const TaskLaunchValues& values) {
  isFromTasks = values.isFromTasks;
  isFlare = values.isFlare;
}

void MyDiaryViewController::setUpSegments() {
  notesSegmentControl->removeAllSegments();
  notesSegmentControl->insertSegment(std::string("Voice"), notesSegmentControl->numberOfSegments());
  if (!isFromTasks) notesSegmentControl->insertSegment(std::string("Photos"), notesSegmentControl->numberOfSegments());
  notesSegmentControl->insertSegment(std::string("Text Notes"), notesSegmentControl->numberOfSegments());
}

void MyDiaryViewController::setUpTableView() {
  diaryTableView->estimatedRowHeight = 100;
  diaryTableView->rowHeight = platform::UITableView::automaticDimension;
  diaryTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  diaryTableView->setDataSource(tableSource);
  diaryTableView->setDelegate(tableSource);
  diaryTableView->registerClass<VoiceDiaryTableViewCell>(VoiceDiaryTableViewCell::nibName);
  diaryTableView->registerClass<PhotosDiaryTableViewCell>(PhotosDiaryTableViewCell::nibName);
  diaryTableView->registerClass<NotesDiaryTableViewCell>(NotesDiaryTableViewCell::nibName);
  diaryTableView->registerClass<KeptRecordingTableViewCell>(KeptRecordingTableViewCell::nibName);
  tableSource->keptRecordingOwner = std::static_pointer_cast<KeptRecordingCellDelegate>(sharedAs<MyDiaryViewController>());
}

void MyDiaryViewController::bindViewModel() {
  std::weak_ptr<MyDiaryViewController> weak = sharedAs<MyDiaryViewController>();
  viewModel->reloadScreen = [weak](std::optional<MyDiaryModel> entry, std::optional<std::string> duration) {
    if (auto self = weak.lock()) self->openPlayRecording(entry, duration);
  };
  viewModel->reloadScreenForNotes = [weak](std::optional<NotesDataModel> note) {
    if (auto self = weak.lock()) self->openNote(note);
  };
  viewModel->openReviewController = [weak](std::shared_ptr<platform::UIImage> image) {
    if (auto self = weak.lock()) self->presentPhotoReview(image);
  };
}

void MyDiaryViewController::setUpView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(false);
  styleButton(*addVoiceNoteBtn, static_cast<int>(addVoiceNoteBtn->frame().width()) / 2, appCyan(), UIColor::white());
  addShadow(*addVoiceNoteBtn, UIColor::lightGray(), 0, 0, 8, 0.6f);
  addVoiceNoteBtn->setHidden(selectedSegment == "1");
  // Anything but the whole decimal number of a segment selects the first one.
  int index = 0;
  const char* end = selectedSegment.data() + selectedSegment.size();
  const auto [stop, error] = std::from_chars(selectedSegment.data(), end, index);
  if (error != std::errc() || stop != end || index < 0 || index >= notesSegmentControl->numberOfSegments()) index = 0;
  notesSegmentControl->setSelectedSegmentIndex(index);
  notesSegmentControl->selectedSegmentTintColor = appCyan();
  platform::NSTextAttributes selected;
  selected.foregroundColor = UIColor::white();
  notesSegmentControl->setTitleTextAttributes(selected, platform::UIControlStateSelected);
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(UIColor::white());
  if (!applyParticipantHeader({imageShadowView, userImageView, usernameLbl, welcomeLbl}, 17)) return;
  bgView->setBackgroundColor(appOffWhite());
}

int MyDiaryViewController::selectedList() const {
  const int index = notesSegmentControl->selectedSegmentIndex();
  if (index == 1) return isFromTasks ? MyDiaryViewModel::noteList : MyDiaryViewModel::photoList;
  if (index == 2) return MyDiaryViewModel::noteList;
  return MyDiaryViewModel::voiceList;
}

void MyDiaryViewController::loadSelectedList() {
  switch (selectedList()) {
    case MyDiaryViewModel::photoList:
      return loadPhotoDiary();
    case MyDiaryViewModel::noteList:
      return loadTextNotes();
    default:
      return isFlare ? loadFlareVoiceNotes() : loadVoiceNotes();
  }
}

void MyDiaryViewController::segmentedControlValueChanged() { segmentChanged(); }

void MyDiaryViewController::segmentChanged() {
  addVoiceNoteBtn->setHidden(selectedList() == MyDiaryViewModel::photoList);
  loadSelectedList();
}

void MyDiaryViewController::showList(const std::optional<std::string>& errorText, bool hasEntries, bool reloadWhenEmpty,
                                     bool emptyOnError) {
  if (errorText) {
    showAlert(alertTitleForError(errorText, ErrorTitleList::network), "", "Retry");
    if (emptyOnError) {
      hasEntries = false;
    } else if (!hasEntries) {
      return;
    }
  }
  noDataFoundLbl->setHidden(hasEntries);
  diaryTableView->setHidden(!hasEntries);
  if (hasEntries || reloadWhenEmpty) diaryTableView->reloadData();
}

template <class Entry>
MyDiaryViewModel::ListCompletion<Entry> MyDiaryViewController::listArrived(int list, bool reloadWhenEmpty,
                                                                           bool emptyOnError) {
  // A reply for a list the participant has since left ends its wait and changes nothing else.
  std::weak_ptr<MyDiaryViewController> weak = sharedAs<MyDiaryViewController>();
  return [weak, list, reloadWhenEmpty, emptyOnError](std::optional<std::string> errorText,
                                                     std::optional<std::vector<Entry>> entries) {
    auto self = weak.lock();
    if (!self || self->viewModel->requestedList() != list) return;
    const bool listed = entries && !entries->empty();
    const auto show = [weak, list, errorText, listed, reloadWhenEmpty, emptyOnError] {
      auto alive = weak.lock();
      if (!alive || alive->viewModel->requestedList() != list) return;
      // The recordings kept on the phone are listed whatever became of the back end's list.
      const bool kept = list == MyDiaryViewModel::voiceList && alive->viewModel->takeKeptRecordings();
      alive->showList(errorText, kept || listed, reloadWhenEmpty, emptyOnError);
      // A recording the read settled after the list arrived is told here, where it was looked for.
      tellOwedWords(*alive);
    };
    if constexpr (std::is_same_v<Entry, MyDiaryModel>) {
      // A recording whose answer never came is told only after a look at what the study holds.
      if (entries) return self->viewModel->settleRecordingsInDoubt(self, *entries, !self->isFlare, show);
    }
    show();
  };
}

void MyDiaryViewController::loadVoiceNotes() {
  viewModel->getVoiceNotes(sharedAs<platform::UIViewController>(),
                           listArrived<MyDiaryModel>(MyDiaryViewModel::voiceList, false, false));
}

void MyDiaryViewController::loadFlareVoiceNotes() {
  viewModel->getFlareVoiceNotes(sharedAs<platform::UIViewController>(),
                                listArrived<MyDiaryModel>(MyDiaryViewModel::voiceList, false, false));
}

void MyDiaryViewController::loadTextNotes() {
  viewModel->getTextNotes(sharedAs<platform::UIViewController>(),
                          listArrived<NotesDataModel>(MyDiaryViewModel::noteList, true, false));
}

// A failed photo list shows the empty state, where the other lists keep their rows.
void MyDiaryViewController::loadPhotoDiary() {
  viewModel->getPhotoDiary(sharedAs<platform::UIViewController>(),
                           listArrived<PhotoDiaryModel>(MyDiaryViewModel::photoList, true, true));
}

void MyDiaryViewController::sendRecordingTapped(const KeptRecording& recording) {
  std::weak_ptr<MyDiaryViewController> weak = sharedAs<MyDiaryViewController>();
  viewModel->sendKeptRecording(
      sharedAs<platform::UIViewController>(), recording,
      [weak] {
        if (auto self = weak.lock()) self->loadSelectedList();
      },
      [weak] {
        if (auto self = weak.lock()) self->showKeptRecordingsAgain();
      });
}

void MyDiaryViewController::showKeptRecordingsAgain() {
  // The study refused it: nothing is read or sent here.
  if (viewModel->requestedList() != MyDiaryViewModel::voiceList) return;
  const bool kept = viewModel->takeKeptRecordings();
  showList(std::nullopt, kept || !viewModel->voiceLisListData.empty(), true, false);
}

void MyDiaryViewController::deleteRecordingTapped(const KeptRecording& recording) {
  std::weak_ptr<MyDiaryViewController> weak = sharedAs<MyDiaryViewController>();
  const std::string told = recording.awaitingAnswer
                               ? "\"" + recording.title + "\" was sent, and the study may already have it. Deleting "
                                 "removes only the copy on this phone."
                               : "\"" + recording.title + "\" has not been sent to the study. Once deleted, it cannot "
                                 "be brought back.";
  showAlertWithTwoActions("Delete this recording?", told, "Cancel", nullptr, "Delete", [weak, file = recording.file] {
    deleteKeptRecording(file);
    if (auto self = weak.lock()) self->loadSelectedList();
  });
}

void MyDiaryViewController::openPlayRecording(const std::optional<MyDiaryModel>& entry,
                                              const std::optional<std::string>& duration) {
  hideLoader(view());
  isFromSideMenu = true;
  pushScene<PlayRecordingViewController>(*this, "MyDiary", "PlayRecordingViewController",
                                         [&](PlayRecordingViewController& player) {
                                           player.filename = entry ? entry->title.value_or("") : "";
                                           player.recordingPath = entry ? entry->filePath.value_or("") : "";
                                           player.taskDate = entry ? entry->date.value_or("") : "";
                                           player.fileDuration = duration;
                                         });
}

void MyDiaryViewController::openNote(const std::optional<NotesDataModel>& note) {
  hideLoader(view());
  isFromSideMenu = true;
  pushScene<MyNotesViewController>(*this, "MyDiary", "MyNotesViewController", [&](MyNotesViewController& screen) {
    screen.isViewing = true;
    screen.notesDataForViewing = note;
  });
}

void MyDiaryViewController::presentPhotoReview(const std::shared_ptr<platform::UIImage>& image) {
  auto storyboard = platform::UIStoryboard::named("PhotosView");
  auto review = storyboard ? storyboard->instantiateViewController("PhotoReviewViewController") : nullptr;
  auto navigation = navigationController();
  if (!review || !navigation) return;
  if (auto* target = dynamic_cast<PhotoReviewTarget*>(review.get())) {
    PhotoReviewValues values;
    values.showingImage = image;
    values.showRetakeButton = false;
    values.photoName = "";
    target->preparePhotoReview(values);
  }
  review->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  navigation->present(review, false);
}

void MyDiaryViewController::openNewEntry() {
  const int list = selectedList();
  if (list == MyDiaryViewModel::photoList) return;
  isFromSideMenu = true;
  if (list == MyDiaryViewModel::voiceList) {
    const bool flare = isFlare;
    pushScene<VoiceRecordingViewController>(
        *this, "MyDiary", "VoiceRecordingViewController",
        [flare](VoiceRecordingViewController& recorder) { recorder.isFlare = flare; });
    return;
  }
  pushScene(*this, "MyDiary", "MyNotesViewController");
}

void MyDiaryViewController::sideMenuBtnAction() {
  presentSideMenu(*this, std::static_pointer_cast<SideBarViewControllerDelegate>(sharedAs<MyDiaryViewController>()));
}

void MyDiaryViewController::addNewVoiceNoteBtnAction() { openNewEntry(); }

void MyDiaryViewController::notificationBtnAction() { openNotificationList(*this); }

void MyDiaryViewController::popIfNeeded() {
  if (isFromSideMenu && !isTabBarItemSelected) return;
  // Under its photograph review or the lock the hub has not been left.
  if (isCoveredByPresentation()) return;
  auto navigation = navigationController();
  if (navigation && navigation->topViewController().get() == this) navigation->popViewController(true);
}

}  // namespace app
