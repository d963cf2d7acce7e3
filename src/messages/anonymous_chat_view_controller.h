#pragma once

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// A test screen outside the chat: when its view loads it adds one document, {"text": "Hello From
// iOS"}, to the top-level collection "messages" and tells the outcome on the console and in its
// one label. Its scene is registered; no screen opens it, and nothing reads that collection.
class AnonymousChatViewController : public platform::UIViewController, public HoldsNoParticipantWords {
 public:
  static constexpr const char* kCollection = "messages";
  static constexpr const char* kGreeting = "Hello From iOS";

  void loadView() override;
  void viewDidLoad() override;

  std::shared_ptr<platform::UILabel> outcomeLbl;

 private:
  void showOutcome(const std::string& text);
};

}  // namespace app
