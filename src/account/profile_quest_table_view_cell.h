#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// One answered screening question: its number, the question and the answer.
class ProfileQuestTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "ProfileQuestTableViewCell";
  ProfileQuestTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;

  // Shows the entry and sizes the row to its texts.
  void show(int row, const std::optional<std::string>& question, const std::optional<std::string>& answer);
  // The height the row needs for these texts.
  static double heightFor(const std::optional<std::string>& question, const std::optional<std::string>& answer);

  std::shared_ptr<platform::UIView> contentsView;
  std::shared_ptr<platform::UILabel> questTitleLbl;
  std::shared_ptr<platform::UILabel> ansLbl;
  std::shared_ptr<platform::UILabel> questNoLbl;
};

void registerProfileQuestTableViewCellNib();

}  // namespace app
