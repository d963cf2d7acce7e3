/*
 * Exercises the side menu as a host screen opens it: its rows, the participant's name and
 * photograph, the sliding panel, the links and the drawn result. The host presents the menu on its
 * navigation controller and is also its delegate, so a tapped row comes back to it as text before
 * the menu goes away. The open state lives in the preferences, written as true by the host and as
 * false when the menu closes. Stored names and images must be in place before open(), since the
 * menu takes them up while it is being set up.
 */
#include "src/app/side_bar_view_controller.h"
#include "src/base/app_config.h"

#include "platform/foundation/user_defaults.h"
#include "platform/ui/rendering/snapshot.h"
#include "src/base/palette.h"
#include "src/base/session_store.h"
#include "src/app/participant_header.h"
#include "src/app/side_bar_table_view_cell.h"
#include "src/components/custom_web_view_controller.h"
#include "tests/src/app/shell_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using platform::UserDefaults;

// A host as the app's screens are: it opens the menu and routes what the menu hands back.
class Host : public BaseViewController, public SideBarViewControllerDelegate {
 public:
  // Besides the row, this notes whether the menu is still up at the moment of the call. That
  // record is what proves the order of delegate call and dismissal.
  void didSelectSideMenuItem(const std::optional<std::string>& row) override {
    rows.push_back(row.value_or("(none)"));
    stillPresented.push_back(presentedViewController() != nullptr);
  }
  std::shared_ptr<SideBarViewController> openMenu() {
    UserDefaults::standard().set(true, SessionKey::sideBarOpen);
    auto menu = platform::UIStoryboard::named("Main")->instantiateViewController<SideBarViewController>(
        "SideBarViewController");
    // The host hands itself over as a shared pointer, so it must itself be owned by one, as it is
    // in the fixture.
    menu->delegate = sharedAs<Host>();
    // The navigation controller presents, not the host, which is why the tests look for the menu
    // on the navigation.
    navigationController()->present(menu, false);
    return menu;
  }
  std::vector<std::string> rows;
  std::vector<bool> stillPresented;
};

class SideBarTest : public ShellTest {
 protected:
  std::shared_ptr<SideBarViewController> open() {
    show(navigation);
    settle();
    auto menu = host->openMenu();
    settle();
    return menu;
  }
  std::shared_ptr<SideBarTableViewCell> row(const std::shared_ptr<SideBarViewController>& menu, int index) {
    // Asks the menu for the cell directly, so a row need not be scrolled into view. A cell of
    // another class gives null.
    return std::dynamic_pointer_cast<SideBarTableViewCell>(menu->cellForRowAt(*menu->sideTableView, {0, index}));
  }

  // The host must stay declared above the navigation: members are initialised in this order, and
  // the navigation takes the host as its root.
  std::shared_ptr<Host> host = std::make_shared<Host>();
  std::shared_ptr<platform::UINavigationController> navigation = platform::UINavigationController::withRoot(host);
};

TEST_F(SideBarTest, ShowsTheSevenRowsWithTheirIcons) {
  auto menu = open();
  const std::vector<std::string> titles{"My Account",     "My Diary", "Medications", "Photo Gallery",
                                        "Adverse Events", "Settings", "Logout"};
  ASSERT_EQ(menu->sideTableView->numberOfRows(0), 7);
  for (int i = 0; i < 7; ++i) {
    auto cell = row(menu, i);
    ASSERT_TRUE(cell) << i;
    EXPECT_EQ(cell->sideBarLbl->text(), titles[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(cell->sideBarImg->image()) << "icon of " << titles[static_cast<std::size_t>(i)];
    EXPECT_EQ(cell->sideBarLbl->textColor(), appCyan());
    EXPECT_EQ(cell->reuseIdentifier(), "SideBarTableViewCell");
  }
}

TEST_F(SideBarTest, ATappedRowGoesToTheHostBeforeTheMenuDismisses) {
  auto menu = open();
  // Rows count from zero, so index 6 is the seventh title, Logout, and the host receives it as
  // "6".
  menu->sideTableView->simulateTapRow({0, 6});
  settle();
  EXPECT_EQ(host->rows, std::vector<std::string>{"6"});
  EXPECT_EQ(host->stillPresented, std::vector<bool>{true});
  EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(SideBarTest, OpeningWritesTrueAndClosingWritesFalse) {
  // The second round starts from the false that the first one left, so it shows that opening
  // writes true again and does not just find it there.
  for (int time = 0; time < 2; ++time) {
    auto menu = open();
    EXPECT_EQ(UserDefaults::standard().object(SessionKey::sideBarOpen), platform::PropertyValue(true));
    menu->closeSideBarBtn->simulateTap();
    settle();
    EXPECT_EQ(UserDefaults::standard().object(SessionKey::sideBarOpen), platform::PropertyValue(false));
    EXPECT_FALSE(navigation->presentedViewController());
    // Closing with the button is not a choice, so the delegate must hear nothing.
    EXPECT_TRUE(host->rows.empty());
  }
}

// One stored name and the text that the header should show for it. Only the first letter may
// change: "ada lovelace" keeps its small l, and "ADA" is not lowered.
struct NameCase {
  const char* stored;
  const char* shown;
  // Names the case in test listings instead of dumping its bytes.
  friend void PrintTo(const NameCase& row, std::ostream* out) { *out << '"' << row.stored << '"'; }
};

class SideBarNameTest : public SideBarTest, public testing::WithParamInterface<NameCase> {};

TEST_P(SideBarNameTest, TheNameStartsWithACapital) {
  UserDefaults::standard().set(GetParam().stored, SessionKey::userName);
  auto menu = open();
  EXPECT_EQ(menu->usernameLbl->text(), GetParam().shown);
  EXPECT_EQ(menu->usernameLbl->textColor(), appNavy());
}

// The accented, Cyrillic and Greek first letters take two bytes each in UTF-8, so raising a single
// byte would break them. The Japanese name has no capitals and must come through unchanged, as
// must the empty one.
INSTANTIATE_TEST_SUITE_P(Names, SideBarNameTest,
                         testing::Values(NameCase{"ada lovelace", "Ada lovelace"}, NameCase{"ADA", "ADA"},
                                         NameCase{"", ""}, NameCase{"élodie dupont", "Élodie dupont"},
                                         NameCase{"ørsted", "Ørsted"}, NameCase{"анна петрова", "Анна петрова"},
                                         NameCase{"ωμέγα", "Ωμέγα"}, NameCase{"山田 花子", "山田 花子"}));

// An accented first letter is drawn as its capital, in the header's font.
TEST_F(SideBarTest, AnAccentedNameIsDrawnWithItsCapital) {
  UserDefaults::standard().set("élodie dupont", SessionKey::userName);
  auto menu = open();
  EXPECT_EQ(menu->usernameLbl->text(), "Élodie dupont");
  const auto file = testing_support::snapshotPath(dataFolder(), "app-side-menu-accented-name");
  EXPECT_TRUE(platform::renderSnapshot(*menu->view(), file.string()));
}

TEST_F(SideBarTest, WithoutANameTheHeaderKeepsItsDefaults) {
  auto menu = open();
  EXPECT_EQ(menu->usernameLbl->text(), "");
  EXPECT_EQ(menu->appVersionLbl->text(), "") << "the setup stops before the version";
}

TEST_F(SideBarTest, PhotoAndVersion) {
  // A name is needed even though the test is about the photograph and the version: without one the
  // menu's setup ends before the version label is filled.
  UserDefaults::standard().set("ada", SessionKey::userName);
  UserDefaults::standard().set("", SessionKey::imageURL);
  auto menu = open();
  ASSERT_TRUE(menu->userImageView->image());
  EXPECT_EQ(menu->userImageView->image()->name(), "childDP");
  EXPECT_EQ(menu->appVersionLbl->text(), "Version: 1.0 Build: 1");
}

TEST_F(SideBarTest, TheOpenButtonSlidesThePanelOnTheSecondTap) {
  auto menu = open();
  EXPECT_EQ(menu->sideMenuView->frame().origin.x, 0);
  // The panel starts out in full view at constant 0. The first tap leaves it there with the flag
  // true, the second moves it to -300 with the flag false, and the third returns it to 0.
  menu->openSideMenuBtn->simulateTap();
  EXPECT_EQ(menu->sideMenuConstraint->constant(), 0) << "the first tap leaves the panel in place";
  EXPECT_EQ(menu->sideMenuView->frame().origin.x, 0);
  EXPECT_TRUE(menu->sideMenuOpen);

  menu->openSideMenuBtn->simulateTap();
  EXPECT_EQ(menu->sideMenuConstraint->constant(), -300);
  EXPECT_EQ(menu->sideMenuView->frame().origin.x, -300) << "the panel follows the constant";
  ASSERT_TRUE(platform::UIView::lastAnimation());
  EXPECT_GT(platform::UIView::lastAnimation()->duration, 0) << "the slide is animated";
  EXPECT_FALSE(menu->sideMenuOpen);
  // The button stays on screen beside the slid panel, and brings it back.
  EXPECT_GE(menu->openSideMenuBtn->frame().origin.x, 0);
  // The close button sits at the panel's right edge and moves with it: from x 300 to 300 - 300 =
  // 0.
  EXPECT_EQ(menu->closeSideBarBtn->frame().origin.x, 0);
  // A header built separately supplies the reference frame, so the two buttons are compared
  // without writing the coordinates here.
  const auto header = makeHeaderScreen("");
  EXPECT_EQ(menu->openSideMenuBtn->frame(), header.sideMenuBtn->frame()) << "in the place of the header's Menu";
  EXPECT_FALSE(menu->openSideMenuBtn->frame().intersects(header.header.imageShadowView->frame()))
      << "clear of the header's photograph";
  menu->openSideMenuBtn->simulateTap();
  EXPECT_EQ(menu->sideMenuView->frame().origin.x, 0);
  EXPECT_EQ(menu->closeSideBarBtn->frame().origin.x, 300);
}

TEST_F(SideBarTest, TheLinksOpenTheirPagesFullScreenOverTheMenu) {
  auto menu = open();
  // Both links go through one menu in turn, so the first page must be fully dismissed before the
  // second link is tapped.
  for (const auto& [link, address] : {std::pair{menu->privacyBtn, AppConfig::shared().privacyPolicyURL},
                                      std::pair{menu->termsBtn, AppConfig::shared().termsURL}}) {
    link->simulateTap();
    settle();
    auto page = std::dynamic_pointer_cast<CustomWebViewController>(menu->presentedViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url, address);
    EXPECT_EQ(page->modalPresentationStyle, platform::UIModalPresentationStyle::fullScreen);
    // The presenter closes the page with whatever the page put over it (its load-failure alert
    // may or may not be up yet).
    menu->dismiss(false);
    settle();
  }
}

TEST_F(SideBarTest, TheMenuDrawsItsRowsInCyan) {
  UserDefaults::standard().set("ada", SessionKey::userName);
  auto menu = open();
  const auto file = testing_support::snapshotPath(dataFolder(), "app-3-side-menu");
  ASSERT_TRUE(platform::renderSnapshot(*menu->view(), file.string()));
  auto image = platform::UIImage::fromFile(file);
  ASSERT_TRUE(image && image->cgImage());
  const auto& bitmap = *image->cgImage();
  // Positions are in points but the bitmap is in pixels. In a bitmap twice as wide as the view,
  // the point (150, 820) is read at pixel (300, 1640).
  const double scale = static_cast<double>(bitmap.width()) / menu->view()->bounds().size.width;
  auto at = [&](platform::CGPoint point) {
    return bitmap.pixel(static_cast<std::size_t>(point.x * scale), static_cast<std::size_t>(point.y * scale));
  };
  // The head of the first row's person icon is cyan.
  auto shown = std::dynamic_pointer_cast<SideBarTableViewCell>(menu->sideTableView->cellForRow({0, 0}));
  ASSERT_TRUE(shown);
  auto icon = shown->sideBarImg;
  const auto* head = at(icon->convert(platform::CGPoint{12, 8}, menu->view().get()));
  // Cyan has little red and plenty of green and blue. The bounds are loose, so smoothing at the
  // icon's edges does not decide the result.
  EXPECT_LT(head[0], 40);
  EXPECT_GT(head[1], 120);
  EXPECT_GT(head[2], 150);
  // The panel is white and the screen beside it is dimmed.
  const auto* panel = at({150, 820});
  // The three channels add up to 765 for pure white. More than 700 is the panel, and less than 500
  // is the dimmed part; x 350 lies beyond the panel's width of 300.
  EXPECT_GT(panel[0] + panel[1] + panel[2], 700);
  const auto* shade = at({350, 400});
  EXPECT_LT(shade[0] + shade[1] + shade[2], 500);
  // The photograph is round, and so is its shadow: no square box or shadow shows at its corner.
  const auto photo = menu->imageShadowView;
  // Two points outside the corner of the photograph's box, a round shadow has all but faded while
  // a square one would still darken the white.
  const auto* corner = at(photo->convert(platform::CGPoint{-2, -2}, menu->view().get()));
  EXPECT_GT(corner[0] + corner[1] + corner[2], 740) << "the corner beside the round photograph is the panel's white";
  // Three points above the top edge the circle is close, so here the sum has to fall below the
  // limit that the corner had to exceed.
  const auto* rim = at(photo->convert(platform::CGPoint{40, -3}, menu->view().get()));
  EXPECT_LT(rim[0] + rim[1] + rim[2], 740) << "the shadow follows the circle";
}

}  // namespace
}  // namespace app
