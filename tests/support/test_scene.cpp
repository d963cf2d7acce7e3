/*
 * Builds a two-screen scene with fixed frames and wires its controls so that a test can read back
 * the effect of each action. Typing, the switch and the segment append lines to `journal`, while
 * picking a row or confirming the alert rewrites the greeting label. "Next" hands the typed name
 * to a detail screen pushed on the navigation controller. Registration stores a factory under a
 * storyboard name. UITest's SetUp removes all scenes, so a test built on it has to register after
 * that.
 */
#include "tests/support/test_scene.h"

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/storyboard.h"

namespace testing_support {

using namespace platform;

namespace {

std::shared_ptr<UIButton> makeButton(const std::string& title, const std::string& identifier, CGRect frame) {
  auto button = std::make_shared<UIButton>(UIButton::ButtonType::system);
  button->setTitle(title, UIControlStateNormal);
  button->setAccessibilityIdentifier(identifier);
  button->setFrame(frame);
  return button;
}

}  // namespace

void TestSceneController::viewDidLoad() {
  setTitle("Welcome");
  auto root = view();
  greeting = std::make_shared<UILabel>(CGRect{16, 100, 358, 24});
  greeting->setText("Hello");
  greeting->setAccessibilityIdentifier("greeting");
  nameField = std::make_shared<UITextField>(CGRect{16, 130, 358, 34});
  nameField->setPlaceholder("Your name");
  nameField->setAccessibilityIdentifier("name");
  nameField->delegate = sharedAs<TestSceneController>();
  // A field without text is journaled as "changed " with nothing after it.
  nameField->addTarget(this, [this](UIControl&) { journal.push_back("changed " + nameField->text().value_or("")); },
                       UIControlEventEditingChanged);
  nextButton = makeButton("Next", "next", {16, 170, 100, 44});
  // The name is read at the tap and passed on as a string, so later typing does not alter a screen
  // already pushed. The navigation controller is used unchecked, so this controller must sit
  // inside one, as makeTestScene arranges.
  nextButton->addTarget(this, [this](UIControl&) {
    navigationController()->pushViewController(
        std::make_shared<TestDetailController>(nameField->text().value_or("")), true);
  }, UIControlEventTouchUpInside);
  askButton = makeButton("Leave", "leave", {130, 170, 100, 44});
  askButton->addTarget(this, [this](UIControl&) {
    auto alert = std::make_shared<UIAlertController>("Leave the study?", "Your answers are kept.",
                                                     UIAlertController::Style::alert);
    alert->addAction(std::make_shared<UIAlertAction>("Stay", UIAlertAction::Style::cancel, nullptr));
    // Confirming changes only the greeting; no screen is popped here.
    alert->addAction(std::make_shared<UIAlertAction>("Leave", UIAlertAction::Style::destructive, [this](auto&) {
      greeting->setText("Goodbye");
    }));
    present(alert, true);
  }, UIControlEventTouchUpInside);
  reminders = std::make_shared<UISwitch>(CGRect{16, 220, 51, 31});
  reminders->setAccessibilityIdentifier("reminders");
  reminders->addTarget(this, [this](UIControl&) { journal.push_back(reminders->isOn() ? "reminders on" : "reminders off"); },
                       UIControlEventValueChanged);
  period = std::make_shared<UISegmentedControl>(std::vector<std::string>{"Day", "Week"});
  period->setFrame({100, 220, 200, 31});
  // Selected before the target is added, so this initial choice cannot add a "period 0" line to
  // the journal.
  period->setSelectedSegmentIndex(0);
  period->addTarget(this, [this](UIControl&) { journal.push_back("period " + std::to_string(period->selectedSegmentIndex())); },
                    UIControlEventValueChanged);
  rows = std::make_shared<UITableView>(CGRect{0, 260, 390, 200});
  rows->setAccessibilityIdentifier("rows");
  rows->rowHeight = 44;
  // The identifier must match the one cellForRowAt dequeues with.
  rows->registerClass<UITableViewCell>("Row");
  rows->setDataSource(sharedAs<TestSceneController>());
  rows->setDelegate(sharedAs<TestSceneController>());
  for (const auto& view : std::vector<std::shared_ptr<UIView>>{greeting, nameField, nextButton, askButton, reminders,
                                                               period, rows}) {
    root->addSubview(view);
  }
}

int TestSceneController::numberOfRowsInSection(UITableView&, int) { return 3; }

std::shared_ptr<UITableViewCell> TestSceneController::cellForRowAt(UITableView& table, IndexPath indexPath) {
  auto cell = table.dequeueReusableCell("Row", indexPath);
  // Rows count from zero but read from one: index 0 shows "Row 1", index 2 shows "Row 3".
  cell->textLabel()->setText("Row " + std::to_string(indexPath.row + 1));
  return cell;
}

void TestSceneController::didSelectRowAt(UITableView&, IndexPath indexPath) {
  greeting->setText("Picked row " + std::to_string(indexPath.row + 1));
}

bool TestSceneController::shouldChangeCharactersIn(UITextField& field, NSRange, const std::string& replacement) {
  // Records the text the field holds at the call, then the replacement: "An" and "n" give "should
  // change An + n". The range is not recorded.
  journal.push_back("should change " + field.text().value_or("") + " + " + replacement);
  return true;
}

void TestDetailController::viewDidLoad() {
  setTitle("Detail");
  auto label = std::make_shared<UILabel>(CGRect{16, 100, 358, 24});
  label->setText("Details for " + name_);
  label->setAccessibilityIdentifier("details");
  view()->addSubview(label);
}

std::shared_ptr<UINavigationController> makeTestScene() {
  return UINavigationController::withRoot(std::make_shared<TestSceneController>());
}

void registerTestScene() {
  // Each call of the factory builds new controllers, so journal and labels start afresh.
  UIStoryboard::registerScene("Main", "TestNavigation", [] { return makeTestScene(); });
  UIStoryboard::setInitialScene("Main", "TestNavigation");
}

}  // namespace testing_support
