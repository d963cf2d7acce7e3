#include "src/diaries/diary_row_cells.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

DiaryRowCell::DiaryRowCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      contentsView(std::make_shared<platform::UIView>(CGRect{8, 6, 326, 76})),
      cellTitleLbl(std::make_shared<platform::UILabel>(CGRect{84, 10, 230, 28})),
      desLbl(std::make_shared<platform::UILabel>(CGRect{84, 42, 230, 22})),
      dateLbl(std::make_shared<platform::UILabel>(CGRect{0, 8, 64, 24})),
      voiceIcnImgView(std::make_shared<platform::UIImageView>(CGRect{296, 44, 20, 20})),
      monthLbl(std::make_shared<platform::UILabel>(CGRect{0, 32, 64, 22})),
      dateView(std::make_shared<platform::UIView>(CGRect{10, 8, 64, 60})) {
  setFrame(CGRect{0, 0, 342, 88});
  setBackgroundColor(UIColor::clear());
  contentsView->setBackgroundColor(UIColor::white());
  dateView->setBackgroundColor(appCyan());
  for (auto* label : {dateLbl.get(), monthLbl.get()}) {
    label->setTextAlignment(platform::NSTextAlignment::center);
    label->setTextColor(UIColor::white());
    label->setFont(screenFont("Roboto-Medium", 15));
  }
  cellTitleLbl->setAccessibilityIdentifier("cellTitleLbl");
  desLbl->setAccessibilityIdentifier("desLbl");
  dateView->addSubview(dateLbl);
  dateView->addSubview(monthLbl);
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{dateView, cellTitleLbl, desLbl, voiceIcnImgView}) {
    contentsView->addSubview(child);
  }
  contentView()->addSubview(contentsView);
  setWhiteBorder(*contentsView, 8);
  desLbl->setFont(screenFont("Roboto-Regular", 14));
  desLbl->setTextColor(UIColor::darkGray());
  cellTitleLbl->setFont(screenFont("Roboto-Medium", 20));
  cellTitleLbl->setTextColor(appNavy());
  // Wrapped, so that two long titles cut to one line do not read as the same words: a title as
  // long as a spoken sentence shows whole, and the row grows to it, the line under it moving down.
  // Three lines at most, so a title of thousands of words still leaves a row.
  cellTitleLbl->setNumberOfLines(3);
  setWhiteBorder(*dateView, 5);
}

void DiaryRowCell::showDay(const EntryDay& day) {
  std::string month = day.month;
  std::transform(month.begin(), month.end(), month.begin(), [](unsigned char c) { return std::toupper(c); });
  dateLbl->setText(day.day);
  monthLbl->setText(month);
}

KeptRecordingTableViewCell::KeptRecordingTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : DiaryRowCell(style, std::move(reuseIdentifier)),
      sendBtn(std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::custom)),
      deleteBtn(std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::custom)) {
  // Two lines beside the buttons: "May have been saved" is told whole, never cut short.
  desLbl->setFrame(CGRect{84, 38, 96, 38});
  desLbl->setNumberOfLines(2);
  const std::pair<platform::UIButton*, const char*> buttons[] = {{sendBtn.get(), "Send"}, {deleteBtn.get(), "Delete"}};
  for (const auto& [button, title] : buttons) {
    button->setTitle(title, platform::UIControlStateNormal);
    button->titleLabel()->setFont(screenFont("Roboto-Medium", 14));
  }
  sendBtn->setFrame(CGRect{184, 40, 64, 28});
  sendBtn->setAccessibilityIdentifier("sendRecordingBtn");
  styleButton(*sendBtn, 14, appCyan(), UIColor::white());
  deleteBtn->setFrame(CGRect{254, 40, 64, 28});
  deleteBtn->setAccessibilityIdentifier("deleteRecordingBtn");
  styleButtonWithBorder(*deleteBtn, 14, UIColor::white(), appNavy(), appNavy());
  contentsView->addSubview(sendBtn);
  contentsView->addSubview(deleteBtn);
}

void KeptRecordingTableViewCell::show(const KeptRecording& shown, std::weak_ptr<KeptRecordingCellDelegate> owner) {
  // The buttons report to the cell, held weakly; a reused cell keeps its targets.
  if (!std::exchange(wired_, true)) {
    auto self = sharedAs<KeptRecordingTableViewCell>();
    sendBtn->addTarget(self, &KeptRecordingTableViewCell::sendTapped, platform::UIControlEventTouchUpInside);
    deleteBtn->addTarget(self, &KeptRecordingTableViewCell::deleteTapped, platform::UIControlEventTouchUpInside);
  }
  recording_ = shown;
  delegate_ = std::move(owner);
  showDay(entryDay(shown.kept));
  cellTitleLbl->setText(shown.title);
  desLbl->setText(shown.awaitingAnswer ? recordingInDoubtStatus : recordingNotSentStatus);
}

void KeptRecordingTableViewCell::sendTapped() {
  auto owner = delegate_.lock();
  if (owner && recording_) owner->sendRecordingTapped(*recording_);
}

void KeptRecordingTableViewCell::deleteTapped() {
  auto owner = delegate_.lock();
  if (owner && recording_) owner->deleteRecordingTapped(*recording_);
}

}  // namespace app
