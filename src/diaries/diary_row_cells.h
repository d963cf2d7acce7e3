#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"
#include "src/diaries/diary_texts.h"
#include "src/diaries/recording_file.h"

namespace app {

// A diary row: the day and month in a bordered box on the left, the title and a line under it.
class DiaryRowCell : public platform::UITableViewCell {
 public:
  DiaryRowCell(Style style, std::optional<std::string> reuseIdentifier);
  // The day and the month, upper-cased, in the date box.
  void showDay(const EntryDay& day);

  std::shared_ptr<platform::UIView> contentsView;
  std::shared_ptr<platform::UILabel> cellTitleLbl;
  std::shared_ptr<platform::UILabel> desLbl;
  std::shared_ptr<platform::UILabel> dateLbl;
  std::shared_ptr<platform::UIImageView> voiceIcnImgView;
  std::shared_ptr<platform::UILabel> monthLbl;
  std::shared_ptr<platform::UIView> dateView;
};

// A voice note's row; the line under the title is its length.
class VoiceDiaryTableViewCell : public DiaryRowCell {
 public:
  static constexpr const char* nibName = "VoiceDiaryTableViewCell";
  using DiaryRowCell::DiaryRowCell;
};

// A text note's row; the note's text is not shown in it.
class NotesDiaryTableViewCell : public DiaryRowCell {
 public:
  static constexpr const char* nibName = "NotesDiaryTableViewCell";
  using DiaryRowCell::DiaryRowCell;
};

// What a kept recording's row asks of its owner.
class KeptRecordingCellDelegate {
 public:
  virtual ~KeptRecordingCellDelegate() = default;
  virtual void sendRecordingTapped(const KeptRecording& recording) = 0;
  virtual void deleteRecordingTapped(const KeptRecording& recording) = 0;
};

// A recording kept on the phone and not known to be with the study: its title, the day it was
// recorded, "Not sent" (or "May have been saved" while it is in doubt), and its Send and Delete
// buttons.
class KeptRecordingTableViewCell : public DiaryRowCell {
 public:
  static constexpr const char* nibName = "KeptRecordingTableViewCell";
  KeptRecordingTableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  // Shows `shown`, whose buttons report to `owner`.
  void show(const KeptRecording& shown, std::weak_ptr<KeptRecordingCellDelegate> owner);

  std::shared_ptr<platform::UIButton> sendBtn;
  std::shared_ptr<platform::UIButton> deleteBtn;

 private:
  void sendTapped();
  void deleteTapped();
  bool wired_ = false;
  std::optional<KeptRecording> recording_;
  std::weak_ptr<KeptRecordingCellDelegate> delegate_;
};

}  // namespace app
