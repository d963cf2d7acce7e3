/*
 * Posts keyboard notifications to the default center and checks the visibility flag and frame a
 * listener takes from them. Each test calls startListening before it posts and reads the fields
 * straight afterwards, so it relies on the post being delivered synchronously.
 */
#include "src/components/keyboard_listener.h"

#include <gtest/gtest.h>

#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::CGRect;
using platform::NotificationCenter;

class KeyboardListenerTest : public testing_support::AppTest {};

TEST_F(KeyboardListenerTest, FollowsShowAndHideWithTheEndFrame) {
  KeyboardListener listener;
  listener.startListening();
  const CGRect frame{{0, 500}, {390, 344}};
  NotificationCenter::defaultCenter().post(keyboardWillShowNotification, nullptr, keyboardUserInfo(frame));
  EXPECT_TRUE(listener.isVisible);
  EXPECT_EQ(listener.keyboardFrame, frame);
  // A hide without user info leaves the zero rectangle.
  NotificationCenter::defaultCenter().post(keyboardWillHideNotification);
  EXPECT_FALSE(listener.isVisible);
  EXPECT_EQ(listener.keyboardFrame, CGRect::zero());
}

TEST_F(KeyboardListenerTest, StartingTwiceIsHarmlessAndAGoneListenerStopsObserving) {
  int shows = 0;
  // Counts posts independently of the listener: one while it lives and one after its scope ends,
  // so two in all.
  auto token = NotificationCenter::defaultCenter().addObserver(keyboardWillShowNotification, nullptr,
                                                               [&](const platform::Notification&) { ++shows; });
  {
    KeyboardListener listener;
    listener.startListening();
    listener.startListening();
    EXPECT_TRUE(listener.isListening);
    // Cleared by hand, so the true read after the post can come only from that notification.
    listener.isVisible = false;
    NotificationCenter::defaultCenter().post(keyboardWillShowNotification, nullptr,
                                             keyboardUserInfo({{0, 1}, {2, 3}}));
    EXPECT_TRUE(listener.isVisible);
  }
  // A listener that is gone has removed itself: posting reaches only the other observer.
  NotificationCenter::defaultCenter().post(keyboardWillShowNotification);
  EXPECT_EQ(shows, 2);
}

// The frame here is a map whose x is text, not a number; the keyboard still counts as shown and
// only its rectangle falls back to zero.
TEST_F(KeyboardListenerTest, MalformedFramesReadAsZero) {
  KeyboardListener listener;
  listener.startListening();
  NotificationCenter::defaultCenter().post(keyboardWillShowNotification, nullptr,
                                           {{keyboardFrameEndUserInfoKey, {{"x", "a"}}}});
  EXPECT_TRUE(listener.isVisible);
  EXPECT_EQ(listener.keyboardFrame, CGRect::zero());
}

}  // namespace
}  // namespace app
