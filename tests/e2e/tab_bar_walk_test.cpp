// The tab bar on the tabs' own screens, walked against the study server: a screen opened from the
// side menu hides the bar, and Back to the tab's screen brings it back, on every tab.
#include <gmock/gmock.h>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;

class TabBarWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "tabitha@example.org";
  static constexpr const char* password = "Secret#T2";
};

// Data or Chat, Menu, Photo Gallery, Back: the tab's screen with the bar, its tab selected; then
// the next tab is one tap away.
TEST_F(TabBarWalkTest, BackFromAScreenOfTheSideMenuShowsTheTabBarOnDataAndChat) {
  enrolThroughTheServer(email, password);
  struct Tab {
    const char* title;
    const char* shown;
    const char* picture;
  };
  const Tab tabs[] = {{"Data", "DataViewController", "tab-bar-1-data-after-back"},
                      {"Chat", "ChatViewController", "tab-bar-2-chat-after-back"}};
  std::vector<std::string> script = firstStart(email, password);
  for (const Tab& tab : tabs) {
    for (const std::string& line : std::vector<std::string>{
             std::string("tap ") + tab.title, std::string("wait-for [") + tab.title + "]*", "wait-for-gone Loading",
             "tap Menu", "wait-for Photo Gallery", "tap Photo Gallery", "wait-for PhotoGalleryViewController",
             "tap #backBtn", "wait-for-gone PhotoGalleryViewController", "settle", snapshot(tab.picture)}) {
      script.push_back(line);
    }
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  for (const Tab& tab : tabs) {
    const std::string back = printedAt(tab.picture);
    EXPECT_THAT(back, HasSubstr(tab.shown)) << tab.title;
    EXPECT_THAT(back, HasSubstr(std::string("[") + tab.title + "]*")) << tab.title << ": no tab bar";
  }
}

}  // namespace
}  // namespace e2e
