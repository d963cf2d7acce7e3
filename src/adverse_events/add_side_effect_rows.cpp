// The question table of the adverse-event questionnaire: one row per choice under the question,
// built from the shared answer cells, and the reports those rows send back.
#include "platform/foundation/time_zone.h"
#include "src/base/alerts.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/nib.h"
#include "platform/ui/storyboard.h"
#include "src/adverse_events/add_side_effect_view_controller.h"
#include "src/adverse_events/photo_table_view_cell.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/screen_routing.h"
#include "src/components/ques_table_view_cell.h"
#include "src/components/u_date_picker.h"
#include "src/components/checkbox_table_view_cell.h"
#include "src/components/dichotomous_table_view_cell.h"
#include "src/components/text_opt_table_view_cell.h"

namespace app {

using platform::IndexPath;
using platform::UIColor;
using platform::UITableView;
using platform::UITableViewCell;

namespace {

// The units a frequency can be given in.
constexpr const char* kFrequencyUnits[] = {"day", "week", "month"};

}  // namespace

// Runs from `viewDidLoad`, once `loadView` has built the table. The screen serves as both data
// source and delegate, so `rules` is the one source for what the table shows.
void AddSideEffectViewController::setUpTableView() {
  questionTableView->rowHeight = UITableView::automaticDimension;
  // Only a guess used for scrolling until a row has been laid out; the real height comes from each
  // cell's own constraints.
  questionTableView->estimatedRowHeight = 100;
  questionTableView->separatorStyle = UITableView::SeparatorStyle::none;
  auto self = sharedAs<AddSideEffectViewController>();
  questionTableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(self));
  questionTableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(self));
  for (const char* cell :
       {QuesTableViewCell::identifier, DichotomousTableViewCell::identifier, CheckboxTableViewCell::identifier,
        OpenEndTableViewCell::identifier, MCQTableViewCell::identifier, TextOptTableViewCell::identifier,
        SearchTableViewCell::nibName, FrequencyTableViewCell::identifier, FreeTextTableViewCell::identifier,
        PhotoTableViewCell::nibName}) {
    // One string serves as nib name and reuse identifier, so the two must stay equal for each
    // cell. A cell type newly dequeued below has to be added to this list first.
    questionTableView->registerNib(platform::UINib::named(cell), cell);
  }
}

// The count is read live from `rules`, so a change there that adds or removes rows has to be
// followed by `reloadData`. The section is ignored.
int AddSideEffectViewController::numberOfRowsInSection(UITableView&, int) { return static_cast<int>(rules.rowCount()); }

platform::CGFloat AddSideEffectViewController::heightForRowAt(UITableView&, IndexPath) {
  return UITableView::automaticDimension;
}

// Asks `rules` how the row looks, then builds a cell to match: the question's text is filled in
// here, and a row of another type goes to `answerCell`. No answer state is kept in the cells, so a
// reload can redraw them at any time.
std::shared_ptr<UITableViewCell> AddSideEffectViewController::cellForRowAt(UITableView& table, IndexPath indexPath) {
  const SideEffectRowLook look = rules.drawRow(static_cast<std::size_t>(indexPath.row));
  std::shared_ptr<UITableViewCell> cell;
  if (look.type == SideEffectTypes::Quest) {
    auto row = table.dequeueReusableCell<QuesTableViewCell>(QuesTableViewCell::identifier, indexPath);
    auto label = row ? row->questLbl.lock() : nullptr;
    if (label && look.text) label->setText(*look.text);
    cell = row;
  } else if (look.type) {
    cell = answerCell(table, indexPath, look);
  }
  // A row without a type, or one whose cell could not be dequeued, becomes a blank cell. The next
  // line dereferences `cell`, and the table needs one for each row.
  if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, std::nullopt);
  // The cells show a choice through their own colours and images, so the table's highlight is
  // turned off.
  cell->selectionStyle = UITableViewCell::SelectionStyle::none;
  return cell;
}

// Expects `look.type` to hold a value, which `cellForRowAt` checks before calling. Null means that
// no cell could be made, and the caller then puts a blank one in its place. Cells are reused, so a
// branch has to set what an earlier row may have left behind.
std::shared_ptr<UITableViewCell> AddSideEffectViewController::answerCell(UITableView& table, IndexPath indexPath,
                                                                         const SideEffectRowLook& look) {
  auto self = sharedAs<AddSideEffectViewController>();
  switch (*look.type) {
    case SideEffectTypes::Dichotomous:
    case SideEffectTypes::MCQ:
    case SideEffectTypes::TextSelection: {
      auto cell = table.dequeueReusableCell<DichotomousTableViewCell>(DichotomousTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->ansLbl->setText(look.text);
      // Both outcomes are set, chosen or not: a reused cell would otherwise keep the white on cyan
      // of a chosen row it drew before.
      cell->ansLbl->setTextColor(look.chosen ? UIColor::white() : UIColor::black());
      cell->ansView->setBackgroundColor(look.chosen ? appCyan() : appLightGray());
      return cell;
    }
    case SideEffectTypes::Radio:
    case SideEffectTypes::Checkbox: {
      auto cell = table.dequeueReusableCell<CheckboxTableViewCell>(CheckboxTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      const bool radio = look.type == SideEffectTypes::Radio;
      // The type picks the pair and `chosen` picks within it: a chosen Radio row gets
      // "radio-checked", a Checkbox row not chosen gets "checkbox".
      const char* image =
          radio ? (look.chosen ? "radio-checked" : "radio-btn") : (look.chosen ? "checkbox_checked" : "checkbox");
      cell->selectOptionBtn->setImage(platform::UIImage::named(image));
      // The check-box images are drawn white, for dark backgrounds; a navy tile keeps them visible.
      cell->selectOptionBtn->setBackgroundColor(radio ? UIColor::clear() : appNavy());
      cell->optionLbl->setText(look.text);
      return cell;
    }
    case SideEffectTypes::OpenEnd:
    case SideEffectTypes::FillIn: {
      auto cell = table.dequeueReusableCell<OpenEndTableViewCell>(OpenEndTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      // The answer is typed into `blankTextField` alone, so the cell's other text input is put out
      // of sight.
      cell->emailTextView->setHidden(true);
      cell->delegate = std::static_pointer_cast<OpenEndTableViewCellDelegate>(self);
      // Every keystroke counts, so Next follows the text as it is typed.
      std::weak_ptr<AddSideEffectViewController> weak = self;
      // The cell comes back here on each reload, so the earlier handler is removed before one is
      // added; otherwise handlers would pile up and one keystroke would be reported several times.
      // The handler holds the screen weakly, since the screen owns the table and its cells.
      cell->blankTextField->removeTarget(this, platform::UIControlEventEditingChanged);
      cell->blankTextField->addTarget(
          this,
          [weak](platform::UIControl& field) {
            auto screen = weak.lock();
            auto* typed = dynamic_cast<platform::UITextField*>(&field);
            // A field without text is reported as an empty string, so clearing the field also
            // reaches `rules` and the Next button.
            if (screen && typed) screen->openEndedTextChanged(typed->text().value_or(""));
          },
          platform::UIControlEventEditingChanged);
      // A field being typed in already holds the newest text, and writing to it could disturb the
      // cursor. Only a field without focus is filled from `rules`.
      if (!cell->blankTextField->isFirstResponder()) {
        cell->blankTextField->setText(look.fieldText);
        cell->textFieldStr = look.fieldText;
      }
      return cell;
    }
    case SideEffectTypes::Date: {
      auto cell = table.dequeueReusableCell<FreeTextTableViewCell>(FreeTextTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      // The cell asks for a date through `showDatePicker`; the date comes back in `dateChosen`,
      // whose reload fills this field.
      cell->delegate = std::static_pointer_cast<FreeTextTableViewCellDelegate>(self);
      cell->dateField->setText(look.fieldText);
      return cell;
    }
    case SideEffectTypes::Search: {
      auto cell = table.dequeueReusableCell<SearchTableViewCell>(SearchTableViewCell::nibName, indexPath);
      if (!cell) return nullptr;
      cell->delegate = std::static_pointer_cast<SearchTableViewCellDelegate>(self);
      cell->searchTextfield->setText(look.fieldText);
      return cell;
    }
    case SideEffectTypes::Frequency:
      // `look` is not passed on: a frequency has three parts, and `frequencyCell` reads them from
      // `rules` itself.
      return frequencyCell(table, indexPath);
    case SideEffectTypes::Photo:
    case SideEffectTypes::PHOTO:
      return photoCell(table, indexPath);
    // `cellForRowAt` draws the question row before it gets here; the case keeps the switch
    // complete.
    case SideEffectTypes::Quest:
      return nullptr;
  }
  return nullptr;
}

std::shared_ptr<UITableViewCell> AddSideEffectViewController::frequencyCell(UITableView& table, IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<FrequencyTableViewCell>(FrequencyTableViewCell::identifier, indexPath);
  if (!cell) return nullptr;
  cell->delegate = std::static_pointer_cast<FrequencyTableViewCellDelegate>(sharedAs<AddSideEffectViewController>());
  cell->isFromHistory = false;
  cell->otherTimesField->setHidden(false);
  // The fixed words join the parts: a count of 2, an interval of 3 and the unit "day" give 2,
  // "times every", 3 and "day".
  cell->timesLLbl->setText("times every");
  // Choosing a unit reloads the table, possibly while a number is being typed, so a field with
  // focus is left alone here and on the next line.
  if (!cell->numTimesField->isFirstResponder()) cell->numTimesField->setText(rules.frequencyCount());
  if (!cell->otherTimesField->isFirstResponder()) cell->otherTimesField->setText(rules.frequencyInterval());
  const std::string unit = rules.answerUnit();
  // The prompt is display text only; `rules` still holds an empty unit until one is chosen.
  cell->dropDownLbl->setText(unit.empty() ? "Select frequency" : unit);
  return cell;
}

// Passes on a tap on whichever row, the question included, and leaves it to `rules` to decide what
// it means. `rules` must change first, because the reload and the Next button both read it. The
// whole table is redrawn, as one choice can alter how other rows look.
void AddSideEffectViewController::didSelectRowAt(UITableView& table, IndexPath indexPath) {
  rules.tapRow(static_cast<std::size_t>(indexPath.row));
  table.reloadData();
  updateNextButton();
}

// Takes text from each keystroke and again when editing ends. It does not reload the table, which
// would rebuild the row under the user's typing.
void AddSideEffectViewController::openEndedTextChanged(const std::string& text) {
  rules.textDidChange(text);
  updateNextButton();
}

void AddSideEffectViewController::blankTextDidEndEditing(OpenEndTableViewCell&, const std::string& text) {
  openEndedTextChanged(text);
}

void AddSideEffectViewController::showDatePicker(FreeTextTableViewCell&, const std::string&) {
  std::weak_ptr<AddSideEffectViewController> weak = sharedAs<AddSideEffectViewController>();
  auto picker = UDatePicker::make(view()->frame(), [weak](std::optional<platform::Date> date) {
    if (auto self = weak.lock()) self->dateChosen(date);
  });
  // The settings below reach into the picker's inner controls, so its view has to be loaded before
  // them.
  picker->loadViewIfNeeded();
  // Ties the chosen day to the user's own calendar: 23:30 at five hours behind UTC is already
  // 04:30 on the next day in UTC.
  picker->picker->datePicker->timeZone = platform::TimeZone::current();
  // An event cannot be dated in the future; the limit is taken afresh each time the picker opens.
  picker->picker->datePicker->setMaximumDate(platform::Date::now());
  picker->picker->datePicker->datePickerMode = platform::UIDatePicker::Mode::date;
  picker->show(*this);
}

void AddSideEffectViewController::dateChosen(std::optional<platform::Date> date) {
  // Without a date the earlier answer stays as it was.
  if (!date) return;
  rules.dateChosen(*date);
  questionTableView->reloadData();
  updateNextButton();
}

// Pushing the picker makes `viewWillDisappear` set `isFetchingMed`, so on return `viewWillAppear`
// stops early and does not submit the answer. The choice arrives separately, through
// `didSelectMedicine`.
void AddSideEffectViewController::didTapSearchField(SearchTableViewCell&, bool) {
  isFromSideMenu = true;
  std::weak_ptr<SearchMedViewControllerDelegate> listener =
      std::static_pointer_cast<SearchMedViewControllerDelegate>(sharedAs<AddSideEffectViewController>());
  // `listener` is captured by reference, so this setup step must run before the method returns.
  // The picker gets a weak pointer and does not keep the screen alive.
  pushScene<MedicinePicker>(*this, "Medications", "SearchMedViewController",
                            [&listener](MedicinePicker& picker) { picker.delegate = listener; });
}

void AddSideEffectViewController::didSelectMedicine(platform::UIViewController&, const std::string& name,
                                                    const std::string& medicineId) {
  // Name and id go in together, so the name on screen and the id behind it belong to the same
  // medicine.
  rules.medicineChosen(name, medicineId);
  questionTableView->reloadData();
  updateNextButton();
}

void AddSideEffectViewController::frequencyDidChange(FrequencyTableViewCell&, const std::string&,
                                                     const std::string& count, const std::string& interval) {
  // Only the two numbers come this way; the unit arrives through `showUnitOptions`. There is no
  // reload, since one of the fields is probably being edited.
  rules.frequencyDidChange(count, interval);
  updateNextButton();
}

// The row has no height form on this questionnaire.
void AddSideEffectViewController::heightDidChange(FrequencyTableViewCell&, const std::string&, const std::string&,
                                                  const std::string&) {}

void AddSideEffectViewController::showUnitOptions(FrequencyTableViewCell&, const std::string&) {
  std::weak_ptr<AddSideEffectViewController> weak = sharedAs<AddSideEffectViewController>();
  std::vector<AlertChoice> choices;
  for (const char* unit : kFrequencyUnits) {
    // `unit` points to a string literal, which lives as long as the program, so the stored action
    // may keep the bare pointer. The screen is held weakly because it may be gone by the time a
    // choice is made.
    choices.push_back({unit, [weak, unit] {
                         auto self = weak.lock();
                         if (!self) return;
                         self->rules.unitChosen(unit);
                         self->questionTableView->reloadData();
                         self->updateNextButton();
                       }});
  }
  // Cancel carries no action, so the unit chosen before stays.
  choices.push_back({"Cancel", {}, AlertChoice::Role::cancel});
  presentChoices(*this, ChoiceStyle::actionSheet, "Select frequency", std::nullopt, choices);
}

}  // namespace app
