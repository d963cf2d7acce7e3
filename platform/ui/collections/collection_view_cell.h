#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view.h"

namespace platform {

// A view a collection hands out again by reuse identifier: its cells and its section headers and
// footers. Subclasses are default-constructible; the collection gives them their frame.
class UICollectionReusableView : public UIView {
 public:
  using UIView::UIView;

  const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
  // Called before the collection hands the view out again.
  virtual void prepareForReuse() {}

 private:
  friend class UICollectionView;
  std::optional<std::string> reuseIdentifier_;
};

// An item of a collection. Its content goes into `contentView`, which fills the cell.
class UICollectionViewCell : public UICollectionReusableView {
 public:
  UICollectionViewCell() : UICollectionViewCell(CGRect::zero()) {}
  explicit UICollectionViewCell(CGRect frame);

  std::shared_ptr<UIView> contentView() const { return contentView_; }
  // Shown behind the content; the selected one replaces it while the cell is selected.
  std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<UIView> view);
  std::shared_ptr<UIView> selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<UIView> view);

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);

  void layoutSubviews() override;

 private:
  friend class UICollectionView;
  // The content view joins the cell once the cell is shared (not in the constructor).
  void ensureContentView();
  void showBackgrounds();

  std::shared_ptr<UIView> contentView_ = std::make_shared<UIView>();
  std::shared_ptr<UIView> backgroundView_;
  std::shared_ptr<UIView> selectedBackgroundView_;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace platform
