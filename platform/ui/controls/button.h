#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/image.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace platform {

// A button with a title, title colour, image and background image per control state; a state
// without its own value shows the normal state's.
class UIButton : public UIControl {
 public:
  enum class ButtonType { custom, system, detailDisclosure, contactAdd, close };

  UIButton() : UIButton(ButtonType::custom) {}
  explicit UIButton(ButtonType type);

  ButtonType buttonType() const { return type_; }
  void setTitle(std::optional<std::string> title, std::uint32_t state);
  std::optional<std::string> title(std::uint32_t state) const;
  void setAttributedTitle(std::optional<NSAttributedString> title, std::uint32_t state);
  std::optional<NSAttributedString> attributedTitle(std::uint32_t state) const;
  void setTitleColor(std::optional<UIColor> color, std::uint32_t state);
  std::optional<UIColor> titleColor(std::uint32_t state) const;
  void setImage(std::shared_ptr<UIImage> image, std::uint32_t state);
  std::shared_ptr<UIImage> image(std::uint32_t state) const;
  void setBackgroundImage(std::shared_ptr<UIImage> image, std::uint32_t state);
  std::shared_ptr<UIImage> backgroundImage(std::uint32_t state) const;

  // What the button shows in its current state.
  std::optional<std::string> currentTitle() const { return title(state()); }
  std::optional<UIColor> currentTitleColor() const { return titleColor(state()); }
  std::shared_ptr<UIImage> currentImage() const { return image(state()); }
  std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }
  std::shared_ptr<UIImageView> imageView() const { return imageView_; }

  UIEdgeInsets contentEdgeInsets;
  UIEdgeInsets titleEdgeInsets;
  UIEdgeInsets imageEdgeInsets;

  void setEnabled(bool enabled) override;
  void setSelected(bool selected) override;
  void setHighlighted(bool highlighted) override;
  std::optional<std::string> displayedText() const override { return currentTitle(); }
  CGSize intrinsicContentSize() const override;
  void layoutSubviews() override;
  void tintColorDidChange() override { refresh(); }

 private:
  template <class T>
  static std::optional<T> forState(const std::map<std::uint32_t, T>& values, std::uint32_t state);
  void refresh();

  ButtonType type_;
  std::map<std::uint32_t, std::optional<std::string>> titles_;
  std::map<std::uint32_t, NSAttributedString> attributedTitles_;
  std::map<std::uint32_t, UIColor> titleColors_;
  std::map<std::uint32_t, std::shared_ptr<UIImage>> images_;
  std::map<std::uint32_t, std::shared_ptr<UIImage>> backgroundImages_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UIImageView> imageView_;
};

}  // namespace platform
