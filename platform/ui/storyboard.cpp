#include "platform/ui/storyboard.h"

#include <map>

namespace platform {

namespace {

struct Storyboards {
  std::map<std::string, std::map<std::string, UIStoryboard::SceneFactory, std::less<>>> scenes;
  std::map<std::string, std::string> initial;
};

Storyboards& registry() {
  static Storyboards storyboards;
  return storyboards;
}

}  // namespace

void UIStoryboard::registerScene(const std::string& storyboard, const std::string& identifier,
                                 SceneFactory factory) {
  registry().scenes[storyboard][identifier] = std::move(factory);
}

void UIStoryboard::setInitialScene(const std::string& storyboard, const std::string& identifier) {
  registry().initial[storyboard] = identifier;
}

void UIStoryboard::removeAllScenes() {
  registry().scenes.clear();
  registry().initial.clear();
}

std::vector<UIStoryboard::SceneName> UIStoryboard::registeredScenes() {
  std::vector<SceneName> names;
  for (const auto& [storyboard, scenes] : registry().scenes) {
    for (const auto& [identifier, factory] : scenes) names.push_back({storyboard, identifier});
  }
  return names;
}

std::shared_ptr<UIStoryboard> UIStoryboard::named(const std::string& name) {
  if (!registry().scenes.contains(name)) {
    Log::warning("No storyboard named " + name);
    return nullptr;
  }
  return std::make_shared<UIStoryboard>(name);
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateViewController(std::string_view identifier) const {
  const auto& scenes = registry().scenes;
  auto board = scenes.find(name_);
  if (board != scenes.end()) {
    if (auto scene = board->second.find(identifier); scene != board->second.end()) {
      auto controller = scene->second();
      if (controller) controller->storyboard_ = std::const_pointer_cast<UIStoryboard>(shared_from_this());
      return controller;
    }
  }
  Log::warning("Storyboard " + name_ + " has no scene " + std::string(identifier));
  return nullptr;
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateInitialViewController() const {
  auto initial = registry().initial.find(name_);
  if (initial == registry().initial.end()) {
    Log::warning("Storyboard " + name_ + " has no initial scene");
    return nullptr;
  }
  return instantiateViewController(initial->second);
}

}  // namespace platform
