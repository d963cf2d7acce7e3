#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A diary row: the day and month in a bordered box on the left, the title and a line under it.
class DiaryRowCell : public platform::UITableViewCell {
 public:
  DiaryRowCell(Style style, std::optional<std::string> reuseIdentifier);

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

}  // namespace app
