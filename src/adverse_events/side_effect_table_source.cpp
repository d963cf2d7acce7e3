#include "src/adverse_events/side_effect_table_source.h"

#include "platform/foundation/log.h"
#include "src/adverse_events/side_effect_row_date.h"
#include "src/adverse_events/side_effect_table_view_cell.h"

namespace app {

namespace {

constexpr int kNotYetReportedSection = 2;

}  // namespace

int SideEffectTableSource::numberOfSections(platform::UITableView&) {
  return model_->notYetReportedSideEffects.empty() ? 2 : 3;
}

int SideEffectTableSource::numberOfRowsInSection(platform::UITableView&, int section) {
  if (section == 0) return static_cast<int>(model_->ongoingNotThisWeekSideEffects.size());
  if (section == 1) return static_cast<int>(model_->resolvedSideEffects.size());
  if (section == kNotYetReportedSection) return static_cast<int>(model_->notYetReportedSideEffects.size());
  return 0;
}

std::optional<std::string> SideEffectTableSource::titleForHeaderInSection(platform::UITableView&, int section) {
  if (section == kNotYetReportedSection) return "Not yet reported";
  return section == 0 ? "Ongoing" : "Resolved";
}

platform::CGFloat SideEffectTableSource::heightForHeaderInSection(platform::UITableView&, int) { return 30; }

std::shared_ptr<platform::UITableViewCell> SideEffectTableSource::cellForRowAt(platform::UITableView& table,
                                                                             platform::IndexPath indexPath) {
  const bool ongoing = indexPath.section == 0;
  const bool notYetReported = indexPath.section == kNotYetReportedSection;
  const auto& list = ongoing          ? model_->ongoingNotThisWeekSideEffects
                     : notYetReported ? model_->notYetReportedSideEffects
                                      : model_->resolvedSideEffects;
  auto cell = table.dequeueReusableCell<SideEffectTableViewCell>(SideEffectTableViewCell::nibName, indexPath);
  if (!cell || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list.size()) {
    return cell ? cell : std::make_shared<platform::UITableViewCell>();
  }
  const SideEffectData& entry = list[static_cast<std::size_t>(indexPath.row)];
  cell->viewIcon->setHidden(false);
  cell->viewBtn->setHidden(false);
  cell->editIcon->setHidden(!ongoing);
  cell->editBtn->setHidden(!ongoing);
  cell->followUpBtn->setHidden(!ongoing);
  // The tags are rows of the section's list: an event id may not fit a tag.
  // A script or a test tells the two sections' view controls apart.
  cell->viewBtn->setAccessibilityIdentifier(ongoing ? "viewBtn" : notYetReported ? "resumeReportBtn" : "resolvedViewBtn");
  cell->viewBtn->setTag(indexPath.row);
  cell->editBtn->setTag(indexPath.row);
  cell->followUpBtn->setTag(indexPath.row);
  std::weak_ptr<SideEffectTableSource> weak = weak_from_this();
  const auto bind = [&weak](platform::UIButton& button, void (SideEffectTableSource::*action)(platform::UIButton&)) {
    button.removeTarget(nullptr, platform::UIControlEventTouchUpInside);
    button.addTarget(
        nullptr,
        [weak, action](platform::UIControl& control) {
          auto self = weak.lock();
          auto* tapped = dynamic_cast<platform::UIButton*>(&control);
          if (self && tapped) ((*self).*action)(*tapped);
        },
        platform::UIControlEventTouchUpInside);
  };
  bind(*cell->viewBtn, ongoing          ? &SideEffectTableSource::sideEffectViewAction
                       : notYetReported ? &SideEffectTableSource::sideEffectResumeAction
                                        : &SideEffectTableSource::sideEffectResolvedViewAction);
  if (ongoing) {
    bind(*cell->editBtn, &SideEffectTableSource::sideEffectEditAction);
    bind(*cell->followUpBtn, &SideEffectTableSource::sideEffectFollowUpAction);
  }
  const SideEffectRowDate date = sideEffectRowDate(entry.createdDate.value_or(0));
  cell->configure(date.day, date.month, entry.description.value_or(""));
  return cell;
}

void SideEffectTableSource::sideEffectViewAction(platform::UIButton& button) { viewSideEffect(button); }

void SideEffectTableSource::sideEffectEditAction(platform::UIButton& button) {
  platform::Log::debug("Adverse event edit: row " + std::to_string(button.tag()));
  editSideEffect(button);
}

void SideEffectTableSource::sideEffectFollowUpAction(platform::UIButton& button) { followUpSideEffect(button); }

void SideEffectTableSource::sideEffectResumeAction(platform::UIButton& button) { resumeSideEffect(button); }

void SideEffectTableSource::sideEffectResolvedViewAction(platform::UIButton& button) {
  platform::Log::debug("Adverse event view: row " + std::to_string(button.tag()));
  viewResolvedSideEffect(button);
}

}  // namespace app
