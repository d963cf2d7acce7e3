#include "src/home/survey_rows.h"

#include "platform/ui/label.h"
#include "src/home/surveys_list_table_view_cell.h"

namespace app {

namespace {

constexpr platform::CGFloat headerHeight = 25;
constexpr platform::CGFloat surveyFooterHeight = 15;

}  // namespace

int SurveyRows::numberOfSections(platform::UITableView&) { return model_->sectionCount(); }

int SurveyRows::numberOfRowsInSection(platform::UITableView&, int section) { return model_->rowCount(section); }

std::shared_ptr<platform::UITableViewCell> SurveyRows::cellForRowAt(platform::UITableView& table,
                                                                    platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<SurveysListTableViewCell>(SurveysListTableViewCell::nibName, indexPath);
  const SurveyList* survey = model_->surveyAt(indexPath.section, indexPath.row);
  if (cell && survey) cell->fill(*survey, EczemaSurveyViewModel::displayDate(survey->dueDate));
  return cell;
}

void SurveyRows::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  model_->selectRow(indexPath.section, indexPath.row);
}

platform::CGFloat SurveyRows::heightForHeaderInSection(platform::UITableView&, int) { return headerHeight; }

std::shared_ptr<platform::UIView> SurveyRows::viewForHeaderInSection(platform::UITableView& table, int section) {
  const platform::CGRect frame{0, 0, table.frame().width(), headerHeight};
  auto header = std::make_shared<platform::UIView>(frame);
  auto label = std::make_shared<platform::UILabel>(platform::CGRect{16, 0, frame.width() - 16, headerHeight});
  if (section >= 0 && section < model_->sectionCount()) label->setText(model_->monthTitle(section));
  label->setTextColor(platform::UIColor::black());
  label->setFont(label->font().withSize(12));
  header->addSubview(label);
  return header;
}

platform::CGFloat SurveyRows::heightForFooterInSection(platform::UITableView&, int) { return surveyFooterHeight; }

std::shared_ptr<platform::UIView> SurveyRows::viewForFooterInSection(platform::UITableView&, int) {
  return std::make_shared<platform::UIView>(platform::CGRect{0, 0, 0, surveyFooterHeight});
}

void SurveyRows::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  model_->handleScroll(scrollView.contentOffset().y);
}

}  // namespace app
