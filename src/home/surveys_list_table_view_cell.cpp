/*
 * Lays out and fills one row of 370 by 100 points. The constructor creates the subviews and their
 * frames, awakeFromNib leads to setupUI for fonts, colours and ring settings, and fill then writes
 * one survey into the row. Each call of fill sets all the texts and hidden flags again, so a
 * reused cell does not keep those of the survey it showed before.
 */
#include "src/home/surveys_list_table_view_cell.h"

#include "platform/foundation/calendar.h"
#include "src/base/date_helpers.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"
#include "src/base/reply_dates.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

// dayLbl and monthLbl are placed inside dateView, so their x starts at 0; the other frames are
// relative to the content view. The badge (x 282 to 358) and the ring (x 290 to 346) overlap,
// which works because fill shows at most one of them.
SurveysListTableViewCell::SurveysListTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      dateView(std::make_shared<platform::UIView>(CGRect{12, 10, 64, 80})),
      dayLbl(std::make_shared<platform::UILabel>(CGRect{0, 12, 64, 28})),
      monthLbl(std::make_shared<platform::UILabel>(CGRect{0, 42, 64, 24})),
      surveyTitleLbl(std::make_shared<platform::UILabel>(CGRect{88, 10, 180, 24})),
      descLbl(std::make_shared<platform::UILabel>(CGRect{88, 36, 190, 30})),
      completionDateLbl(std::make_shared<platform::UILabel>(CGRect{88, 68, 190, 18})),
      yetToStrtLbl(std::make_shared<platform::UILabel>(CGRect{282, 38, 76, 22})),
      circularProgressBar(std::make_shared<CircularProgressBar>(CGRect{290, 22, 56, 56})) {
  setFrame(CGRect{0, 0, 370, 100});
  selectionStyle = SelectionStyle::none;
  auto card = std::make_shared<platform::UIView>(CGRect{0, 0, 370, 100});
  card->setBackgroundColor(UIColor::white());
  dateView->addSubview(dayLbl);
  dateView->addSubview(monthLbl);
  for (const auto& label : {dayLbl, monthLbl, yetToStrtLbl}) label->setTextAlignment(platform::NSTextAlignment::center);
  dayLbl->setTextColor(appNavy());
  monthLbl->setTextColor(appNavy());
  yetToStrtLbl->setText("Yet to start");
  yetToStrtLbl->setTextColor(appNavy());
  surveyTitleLbl->setAccessibilityIdentifier("surveyTitleLbl");
  // The card comes first because later subviews are drawn above earlier ones; added last, its
  // white background would cover the row.
  for (const std::shared_ptr<platform::UIView>& view : std::initializer_list<std::shared_ptr<platform::UIView>>{
           card, dateView, surveyTitleLbl, descLbl, completionDateLbl, yetToStrtLbl, circularProgressBar}) {
    contentView()->addSubview(view);
  }
}

// The constructor does not call setupUI, so the fonts and ring settings are in place only after
// this method or setupUI itself has run.
void SurveysListTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  setupUI();
}

void SurveysListTableViewCell::setupUI() {
  circularProgressBar->labelSize = 10;
  circularProgressBar->safePercent = 50;
  circularProgressBar->lineColor = UIColor::blue();
  circularProgressBar->lineFinishColor = UIColor::red();
  circularProgressBar->lineBackgroundColor = UIColor::gray();
  completionDateLbl->setFont(screenFont("Roboto-Regular", 10));
  completionDateLbl->setTextColor(appNavy());
  yetToStrtLbl->setFont(screenFont("Roboto-Regular", 10));
  yetToStrtLbl->layer()->cornerRadius = 3;
  // Keeps what the label draws inside its rounded corners.
  yetToStrtLbl->setClipsToBounds(true);
  yetToStrtLbl->setBackgroundColor(appLightGray());
  surveyTitleLbl->setFont(screenFont("Roboto-Regular", 14));
  descLbl->setFont(screenFont("Roboto-Regular", 10));
  dayLbl->setFont(screenFont("Roboto-Medium", 18));
  monthLbl->setFont(screenFont("Roboto-Regular", 14));
  setWhiteBorder(*dateView, 5);
}

void SurveysListTableViewCell::fill(const SurveyList& survey, const std::string& dueDate) {
  // The status is compared exactly, case included: "Current" would match none of the three texts
  // and clear the row.
  const bool current = survey.surveyStatus == "current";
  const bool later = survey.surveyStatus == "Yet to Start" || survey.surveyStatus == "upcoming";
  const platform::Date start = replyDateOrNow(survey.startDate);
  const bool shown = current || later;
  dayLbl->setText(shown ? dayWithOrdinal(platform::Calendar::current().component(platform::Calendar::Component::day,
                                                                                  start))
                        : "");
  monthLbl->setText(shown ? dateToString(start, "MMM") : "");
  // A row that is neither current nor later gets a clear block, to go with its emptied texts.
  dateView->setBackgroundColor(current ? appSkyBlue() : later ? appLightGray() : UIColor::clear());
  descLbl->setText(shown ? "(Time neeeded for Completion ~5 min)" : "");
  surveyTitleLbl->setText(shown ? survey.surveyName.value_or("") : "");
  completionDateLbl->setText(shown ? "Due date: " + dueDate : "");
  yetToStrtLbl->setHidden(!later);
  circularProgressBar->setHidden(!current);
  if (current) {
    circularProgressBar->labelSize = 10;
    // The cast comes before the division, so 45 gives 0.45 and not a truncated 0. A missing
    // percentage counts as 0.
    circularProgressBar->setProgress(static_cast<double>(survey.surveyPercentage.value_or(0)) / 100, false, 0);
  }
}

}  // namespace app
