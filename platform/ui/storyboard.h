#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/ui/view_controller.h"

namespace platform {

// Scenes by storyboard name and identifier. The app registers a factory per scene that builds
// the controller (its view, outlets and actions come with its view loading, when it is first
// shown). An unknown storyboard or identifier, or a scene of another class than the caller
// expects, answers none and logs it.
class UIStoryboard : public std::enable_shared_from_this<UIStoryboard> {
 public:
  using SceneFactory = std::function<std::shared_ptr<UIViewController>()>;

  static void registerScene(const std::string& storyboard, const std::string& identifier,
                            SceneFactory factory);
  static void setInitialScene(const std::string& storyboard, const std::string& identifier);
  // Drops every registration; tests register the scenes they need.
  static void removeAllScenes();
  struct SceneName {
    std::string storyboard;
    std::string identifier;
  };
  // Every scene registered, by storyboard and identifier: what a test walks to open each one.
  static std::vector<SceneName> registeredScenes();
  // UIStoryboard(name:bundle:); none when no scene is registered under the name.
  static std::shared_ptr<UIStoryboard> named(const std::string& name);

  const std::string& name() const { return name_; }
  std::shared_ptr<UIViewController> instantiateViewController(std::string_view identifier) const;
  std::shared_ptr<UIViewController> instantiateInitialViewController() const;
  template <class T>
  std::shared_ptr<T> instantiateViewController(std::string_view identifier) const {
    auto controller = instantiateViewController(identifier);
    auto typed = std::dynamic_pointer_cast<T>(controller);
    if (controller && !typed) {
      Log::warning("Scene " + std::string(identifier) + " of storyboard " + name_ +
                   " is not of the expected class");
    }
    return typed;
  }

  explicit UIStoryboard(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

}  // namespace platform
