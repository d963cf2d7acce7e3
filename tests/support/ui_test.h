#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/ui/application.h"
#include "platform/ui/nib.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/support/app_test.h"

namespace platform {

// A fresh application, no scenes or nibs, a key window, and the log lines of the test.
class UITest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    UIApplication::shared().reset();
    UIStoryboard::removeAllScenes();
    UINib::removeAllNibs();
    Log::setSink([this](Log::Level, std::string_view line) {
      std::lock_guard lock(loggedMutex_);
      logged_.emplace_back(line);
    });
    window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    Log::setSink(nullptr);
    window.reset();
    UIApplication::shared().reset();
    AppTest::TearDown();
  }
  void show(const std::shared_ptr<UIViewController>& root) { window->setRootViewController(root); }
  // The test's log lines so far. Lines come from any thread (the HTTP client logs on its own), so
  // they are kept under a lock and handed out as a copy.
  std::vector<std::string> loggedLines() const {
    std::lock_guard lock(loggedMutex_);
    return logged_;
  }
  void clearLogged() {
    std::lock_guard lock(loggedMutex_);
    logged_.clear();
  }
  bool loggedLineContaining(std::string_view text) const {
    for (const auto& line : loggedLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::shared_ptr<UIWindow> window;

 private:
  mutable std::mutex loggedMutex_;
  std::vector<std::string> logged_;
};

// Writes each life-cycle call as "name.call" into a shared journal.
class RecordingController : public UIViewController {
 public:
  RecordingController(std::string name, std::shared_ptr<std::vector<std::string>> journal)
      : name_(std::move(name)), journal_(std::move(journal)) {}
  void viewDidLoad() override { note("viewDidLoad"); }
  void viewWillAppear(bool) override { note("viewWillAppear"); }
  void viewDidAppear(bool) override { note("viewDidAppear"); }
  void viewWillDisappear(bool) override { note("viewWillDisappear"); }
  void viewDidDisappear(bool) override { note("viewDidDisappear"); }

 private:
  void note(const std::string& call) { journal_->push_back(name_ + "." + call); }
  std::string name_;
  std::shared_ptr<std::vector<std::string>> journal_;
};

}  // namespace platform
