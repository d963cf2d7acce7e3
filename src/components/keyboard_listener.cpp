/*
 * Keeps the latest known state of the software keyboard, fed by two platform notifications. After
 * startListening, each show or hide notification sets the visibility flag and stores the end frame
 * read from its user info.
 */
#include "src/components/keyboard_listener.h"

namespace app {

nlohmann::json keyboardUserInfo(const platform::CGRect& endFrame) {
  // The JSON library reads a list of pairs that start with a string as an object, so this gives
  // the nested shape that endFrame reads back.
  return {{keyboardFrameEndUserInfoKey,
           {{"x", endFrame.origin.x},
            {"y", endFrame.origin.y},
            {"width", endFrame.size.width},
            {"height", endFrame.size.height}}}};
}

KeyboardListener& KeyboardListener::shared() {
  static KeyboardListener listener;
  return listener;
}

void KeyboardListener::startListening() {
  // A second registration would run each handler twice per notification.
  if (isListening) return;
  isListening = true;
  auto& center = platform::NotificationCenter::defaultCenter();
  observers_.push_back(center.addObserver(keyboardWillShowNotification, nullptr,
                                          [this](const platform::Notification& note) { keyboardWillShow(note); }));
  observers_.push_back(center.addObserver(keyboardWillHideNotification, nullptr,
                                          [this](const platform::Notification& note) { keyboardWillHide(note); }));
}

void KeyboardListener::keyboardWillShow(const platform::Notification& notification) {
  isVisible = true;
  keyboardFrame = endFrame(notification);
}

void KeyboardListener::keyboardWillHide(const platform::Notification& notification) {
  isVisible = false;
  // The frame is stored on hiding too, so a non-empty frame alone does not mean that the keyboard
  // is shown.
  keyboardFrame = endFrame(notification);
}

platform::CGRect KeyboardListener::endFrame(const platform::Notification& notification) {
  const auto& info = notification.userInfo;
  if (!info.is_object() || !info.contains(keyboardFrameEndUserInfoKey)) return platform::CGRect::zero();
  const auto& value = info[keyboardFrameEndUserInfoKey];
  for (const char* key : {"x", "y", "width", "height"}) {
    // Checked before reading, because get<double>() throws on a value that is not a number; one
    // bad member makes the whole frame zero.
    if (!value.is_object() || !value.contains(key) || !value[key].is_number()) return platform::CGRect::zero();
  }
  return {{value["x"].get<double>(), value["y"].get<double>()},
          {value["width"].get<double>(), value["height"].get<double>()}};
}

}  // namespace app
