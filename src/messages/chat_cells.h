#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// The chat's colours: the own bubble and its text, and the text of a received message.
const platform::UIColor& chatBubbleColorSent();
const platform::UIColor& chatTextColorSent();
const platform::UIColor& chatTextColorReceived();

// One chat message: the sender's initials in a circle, the sender's name, a bubble with the
// picture (`mImageHeight` high) and the text (at least `textHeightConstraint` high, or the file's
// name beside the attachment icon), the time under it and the flag icon beside it. The own
// message (`RightViewCell`) sits on the right, any other (`LeftViewCell`) on the left.
class ChatMessageCell : public platform::UITableViewCell {
 public:
  ChatMessageCell(Style style, std::optional<std::string> reuseIdentifier, bool ownMessage);

  // Fills the cell from the message's fields and its time of day.
  void configure(const nlohmann::json& fields, const std::string& time);
  // The row height the cell needs for what it shows now, at its width.
  platform::CGFloat fittedHeight();
  void layoutSubviews() override;

  std::shared_ptr<platform::UIView> messageContainerView;
  std::shared_ptr<platform::UILabel> textMessageLabel;
  std::shared_ptr<platform::UILabel> textMessageUser;
  std::shared_ptr<platform::UILabel> textTimeStamp;
  std::shared_ptr<platform::UILabel> mInitialsLabel;
  std::shared_ptr<platform::UIView> mInitialsView;
  std::shared_ptr<platform::UIView> mPointingView;
  std::shared_ptr<platform::UIImageView> mImage;
  platform::CGFloat mImageHeight = 0;
  std::shared_ptr<platform::UIImageView> mAttachmentImage;
  // The least height of the text (the text grows past it when it needs more).
  platform::CGFloat textHeightConstraint = 25;
  std::shared_ptr<platform::UIImageView> mFlagImage;

 protected:
  virtual void drawPointer() = 0;
  // The attachment and flag steps where the two cells differ.
  virtual void noAttachment() = 0;
  virtual void noFlag() = 0;
  virtual std::string shownText(const std::string& text) const = 0;

 private:
  // Places the views for the current content; answers the bottom of the last one.
  platform::CGFloat place();
  bool ownMessage_;
};

class LeftViewCell : public ChatMessageCell {
 public:
  static constexpr const char* reuseIdentifier = "LeftViewCell";
  LeftViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;

 protected:
  void drawPointer() override;
  void noAttachment() override { textHeightConstraint = 0; }
  void noFlag() override;
  std::string shownText(const std::string& text) const override { return text; }
};

class RightViewCell : public ChatMessageCell {
 public:
  static constexpr const char* reuseIdentifier = "RightViewCell";
  RightViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;

 protected:
  void drawPointer() override;
  void noAttachment() override {}
  void noFlag() override;
  std::string shownText(const std::string& text) const override { return text + "\n"; }
};

// The header of one day: the date (or "Today") on a rounded label.
class ChatHeaderView : public platform::UITableViewHeaderFooterView {
 public:
  static constexpr const char* reuseIdentifier = "ChatHeaderView";
  explicit ChatHeaderView(std::optional<std::string> reuseIdentifier);

  std::shared_ptr<platform::UIView> mBgView;
  std::shared_ptr<platform::UILabel> mHeaderDateLabel;
};

// The nibs "LeftViewCell", "RightViewCell" and "ChatHeaderView".
void registerChatCellNibs();

}  // namespace app
