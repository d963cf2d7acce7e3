#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/text/attributed_string.h"
#include "platform/ui/view.h"

namespace platform {

class UIPickerView;

class UIPickerViewDataSource {
 public:
  virtual ~UIPickerViewDataSource() = default;
  virtual int numberOfComponents(UIPickerView& picker) = 0;
  virtual int numberOfRowsInComponent(UIPickerView& picker, int component) = 0;
};

// Optional members answer as the platform does when a delegate leaves them out.
class UIPickerViewDelegate {
 public:
  virtual ~UIPickerViewDelegate() = default;
  virtual std::optional<std::string> titleForRow(UIPickerView& /*picker*/, int /*row*/, int /*component*/) {
    return std::nullopt;
  }
  // Wins over the plain title when given.
  virtual std::optional<NSAttributedString> attributedTitleForRow(UIPickerView& /*picker*/, int /*row*/,
                                                                  int /*component*/) {
    return std::nullopt;
  }
  virtual CGFloat rowHeightForComponent(UIPickerView& /*picker*/, int /*component*/) { return 32; }
  virtual void didSelectRow(UIPickerView& /*picker*/, int /*row*/, int /*component*/) {}
};

// Wheels of rows. The row counts are asked of the data source on the first use and again on
// each reload; each wheel keeps a selected row (the first, -1 while it has none). Selecting in
// code tells the delegate nothing; a user's turn of a wheel does.
class UIPickerView : public UIView {
 public:
  UIPickerView() : UIPickerView(CGRect::zero()) {}
  explicit UIPickerView(CGRect frame) : UIView(frame) {}

  void setDataSource(std::weak_ptr<UIPickerViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
  void setDelegate(std::weak_ptr<UIPickerViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<UIPickerViewDelegate> delegate() const { return delegate_.lock(); }
  bool showsSelectionIndicator = true;

  void reloadAllComponents();
  void reloadComponent(int component);
  int numberOfComponents();
  int numberOfRows(int component);
  int selectedRow(int component);
  // Out-of-range rows or components are ignored.
  void selectRow(int row, int component, bool animated = false);
  // The delegate's title for a row, the attributed one's text when it gives that.
  std::optional<std::string> titleForRow(int row, int component);

  void simulateSelectRow(int row, int component);

  // The titles of the selected rows, wheel by wheel, separated by spaces.
  std::optional<std::string> displayedText() const override;
  CGSize intrinsicContentSize() const override { return {320, 216}; }
  void layoutSubviews() override { ensureLoaded(); }

 private:
  void ensureLoaded();
  std::optional<std::string> loadedTitle(int row, int component) const;
  bool contains(int row, int component);

  std::weak_ptr<UIPickerViewDataSource> dataSource_;
  std::weak_ptr<UIPickerViewDelegate> delegate_;
  bool loaded_ = false;
  std::vector<int> rowCounts_;
  std::vector<int> selected_;
};

}  // namespace platform
