/*
 * Builds a one-label screen in code and, once its view has loaded, adds one document to Firestore.
 * The completion logs the outcome and then hands it to the label.
 */
#include "src/messages/anonymous_chat_view_controller.h"

#include <optional>

#include "platform/cloud/firestore.h"
#include "platform/foundation/log.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"

namespace app {

void AnonymousChatViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(platform::CGRect{0, 0, 390, 844});
  root->setBackgroundColor(platform::UIColor::white());
  outcomeLbl = makeLabel(platform::CGRect{24, 120, 342, 80}, "Sending a test message", "outcomeLbl");
  outcomeLbl->setTextColor(appNavy());
  root->addSubview(outcomeLbl);
  setView(root);
}

void AnonymousChatViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // The completion needs the reference that addDocument returns, which does not exist yet when the
  // lambda is made. Both share this holder, and the success branch relies on its having been
  // filled.
  auto reference = std::make_shared<std::optional<platform::DocumentReference>>();
  std::weak_ptr<AnonymousChatViewController> weak = sharedAs<AnonymousChatViewController>();
  *reference = platform::Firestore::firestore()->collection(kCollection).addDocument(
      nlohmann::json{{"text", kGreeting}}, [reference, weak](const std::optional<std::string>& error) {
        const std::string outcome =
            error ? "Error adding document: " + *error : "Document added with ID: " + (*reference)->documentID();
        platform::Log::info(outcome);
        // The screen may be gone by now; the outcome is then only logged.
        if (auto self = weak.lock()) self->showOutcome(outcome);
      });
}

void AnonymousChatViewController::showOutcome(const std::string& text) { outcomeLbl->setText(text); }

}  // namespace app
