// The tab bar on the tabs' own screens, walked against the study server: a screen opened from the
// side menu hides the bar, and Back returns to the tab it was opened from and brings the bar back,
// on every tab. Home asks its questions only while it is itself on show.
#include <gmock/gmock.h>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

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

// Menu, Medications, Back from each tab: that tab, at its own screen, still selected; Home is never
// piled onto the Data tab's stack.
TEST_F(TabBarWalkTest, BackFromMedicationsReturnsToTheTabItWasOpenedFrom) {
  enrolThroughTheServer(email, password);
  struct Tab {
    const char* title;
    const char* menu;
    // What the tab's screen asks each time it appears, answered.
    std::vector<std::string> asked;
    const char* stack;
    const char* picture;
  };
  const Tab tabs[] = {{"Data", "tap Menu", {}, "UINavigationController [DataViewController]\n",
                       "tab-bar-3-data-after-medications"},
                      {"Home", "tap #sideMenuBtn", {"wait-for Apple health", "alert NO"},
                       "UINavigationController [HomeViewController]\n", "tab-bar-4-home-after-medications"}};
  std::vector<std::string> script = firstStart(email, password);
  for (const Tab& tab : tabs) {
    script.push_back(std::string("tap ") + tab.title);
    script.push_back(std::string("wait-for [") + tab.title + "]*");
    script.insert(script.end(), tab.asked.begin(), tab.asked.end());
    for (const std::string& line :
         {std::string("wait-for-gone Loading"), std::string(tab.menu), std::string("wait-for Medications"),
          std::string("tap Medications"), std::string("wait-for MedTakenViewController"),
          std::string("wait-for-gone Loading"), std::string("tap #backBtn"),
          std::string("wait-for-gone MedTakenViewController")}) {
      script.push_back(line);
    }
    script.insert(script.end(), tab.asked.begin(), tab.asked.end());
    script.push_back("settle");
    script.push_back(snapshot(tab.picture));
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  for (const Tab& tab : tabs) {
    const std::string back = printedAt(tab.picture);
    EXPECT_THAT(back, HasSubstr(tab.stack)) << tab.title << ": the tab's own screen alone on its stack";
    EXPECT_THAT(back, HasSubstr(std::string("[") + tab.title + "]*")) << tab.title << ": its tab selected, the bar shown";
  }
}

// The privacy page opened from the side menu over home, then Done: the menu is back and answers,
// with no question of home's over it; home asks once it is itself on show again.
TEST_F(TabBarWalkTest, HomeAsksItsQuestionOnlyWhileItIsOnShow) {
  enrolThroughTheServer(email, password);
  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "wait-for-gone Loading", "tap #sideMenuBtn", "wait-for Privacy Policy", "tap Privacy Policy",
           "wait-for Done", "wait-for-gone Loading", "tap Done", "wait-for-gone Done", "settle",
           snapshot("tab-bar-5-menu-after-privacy-policy"), "tap Settings", "wait-for SettingsViewController",
           "wait-for-gone Loading", "tap #sideMenuBtn", "wait-for Medications", "tap Medications",
           "wait-for MedTakenViewController", "wait-for-gone Loading", "tap #backBtn", "wait-for Apple health",
           snapshot("tab-bar-6-home-asks-again"), "alert NO"}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  const std::string menu = printedAt("tab-bar-5-menu-after-privacy-policy");
  EXPECT_THAT(menu, HasSubstr("SideBarViewController"));
  EXPECT_THAT(menu, Not(HasSubstr("Apple health"))) << "nothing of home's over the menu";
  EXPECT_THAT(printedAt("tab-bar-6-home-asks-again"), HasSubstr("HomeViewController"));
}

}  // namespace
}  // namespace e2e
