#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

using Journal = std::shared_ptr<std::vector<std::string>>;

class LifeCycleTest : public UITest {
 protected:
  Journal journal = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<RecordingController> make(const std::string& name) {
    return std::make_shared<RecordingController>(name, journal);
  }
};

TEST_F(LifeCycleTest, TransitionsCallTheLifeCycleInThePlatformsOrder) {
  struct Case {
    const char* name;
    // Builds the screens and shows them; the journal is cleared before `act`.
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  std::shared_ptr<UINavigationController> nav;
  std::shared_ptr<UITabBarController> tabs;
  std::shared_ptr<RecordingController> a, b;
  auto inNavigation = [&] {
    a = make("A");
    b = make("B");
    nav = UINavigationController::withRoot(a);
    show(nav);
  };
  auto presentedWith = [&](UIModalPresentationStyle style) {
    a = make("A");
    b = make("B");
    show(a);
    b->modalPresentationStyle = style;
  };
  const std::vector<std::pair<std::function<void()>, Case>> cases = {
      {inNavigation,
       {"push", [&] { nav->pushViewController(b, true); },
        {"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear", "B.viewDidAppear"}}},
      {[&] { inNavigation(); nav->pushViewController(b, false); },
       {"pop", [&] { EXPECT_EQ(nav->popViewController(true), b); },
        {"B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear", "A.viewDidAppear"}}},
      {[&] {
         a = make("A");
         b = make("B");
         tabs = std::make_shared<UITabBarController>();
         tabs->setViewControllers({a, b}, false);
         show(tabs);
       },
       {"tab switch", [&] { tabs->setSelectedIndex(1); },
        {"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear", "B.viewDidAppear"}}},
      {[&] { presentedWith(UIModalPresentationStyle::fullScreen); },
       {"present full screen", [&] { a->present(b, true); },
        {"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "B.viewDidAppear", "A.viewDidDisappear"}}},
      {[&] { presentedWith(UIModalPresentationStyle::fullScreen); a->present(b, false); },
       {"dismiss full screen", [&] { b->dismiss(true); },
        {"B.viewWillDisappear", "A.viewWillAppear", "A.viewDidAppear", "B.viewDidDisappear"}}},
      {[&] { presentedWith(UIModalPresentationStyle::overFullScreen); },
       {"present over full screen", [&] { a->present(b, true); },
        {"B.viewDidLoad", "B.viewWillAppear", "B.viewDidAppear"}}},
      {[&] { presentedWith(UIModalPresentationStyle::overFullScreen); a->present(b, false); },
       {"dismiss over full screen", [&] { a->dismiss(true); },
        {"B.viewWillDisappear", "B.viewDidDisappear"}}},
      {[&] { presentedWith(UIModalPresentationStyle::pageSheet); },
       {"present page sheet", [&] { a->present(b, true); },
        {"B.viewDidLoad", "B.viewWillAppear", "B.viewDidAppear"}}},
  };
  for (const auto& [setUp, c] : cases) {
    SCOPED_TRACE(c.name);
    setUp();
    journal->clear();
    c.act();
    EXPECT_EQ(*journal, c.expected);
    window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
  }
}

// A screen that notes, at each appearance call, how it comes or goes: moved to or from its
// parent, presented or dismissed, itself or with its parent.
class TransitionFactsController : public UIViewController {
 public:
  TransitionFactsController(std::string name, Journal journal) : name_(std::move(name)), journal_(std::move(journal)) {}
  void viewWillAppear(bool) override { note("viewWillAppear"); }
  void viewWillDisappear(bool) override { note("viewWillDisappear"); }
  void viewDidDisappear(bool) override { note("viewDidDisappear"); }

 private:
  void note(const std::string& call) {
    std::string line = name_ + "." + call;
    if (isMovingToParent()) line += " movingTo";
    if (isMovingFromParent()) line += " movingFrom";
    if (isBeingPresented()) line += " presented";
    if (isBeingDismissed()) line += " dismissed";
    if (auto holder = parent(); holder && holder->isBeingDismissed()) line += " parentDismissed";
    journal_->push_back(line);
  }
  std::string name_;
  Journal journal_;
};

// The facts a screen reads to tell whether it goes for good (popped, dismissed, or dismissed with
// what holds it) from being covered (a push over it, another tab, a presentation over it).
TEST_F(LifeCycleTest, AScreenKnowsWhetherItIsMovedOrDismissedOrOnlyCovered) {
  std::shared_ptr<UINavigationController> nav;
  std::shared_ptr<UITabBarController> tabs;
  std::shared_ptr<TransitionFactsController> a, b, c;
  auto fresh = [&] {
    a = std::make_shared<TransitionFactsController>("A", journal);
    b = std::make_shared<TransitionFactsController>("B", journal);
    c = std::make_shared<TransitionFactsController>("C", journal);
  };
  auto inNavigation = [&] {
    fresh();
    nav = UINavigationController::withRoot(a);
    show(nav);
    nav->pushViewController(b, false);
  };
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"push over", inNavigation, [&] { nav->pushViewController(c, false); },
       {"B.viewWillDisappear", "C.viewWillAppear movingTo", "B.viewDidDisappear"}},
      {"pop", inNavigation, [&] { nav->popViewController(false); },
       {"B.viewWillDisappear movingFrom", "A.viewWillAppear", "B.viewDidDisappear movingFrom"}},
      {"pop to root from a screen over it",
       [&] { inNavigation(); nav->pushViewController(c, false); },
       [&] { nav->popToRootViewController(false); },
       {"C.viewWillDisappear movingFrom", "A.viewWillAppear", "C.viewDidDisappear movingFrom"}},
      {"tab switch",
       [&] {
         fresh();
         tabs = std::make_shared<UITabBarController>();
         tabs->setViewControllers({a, b}, false);
         show(tabs);
       },
       [&] { tabs->setSelectedIndex(1); }, {"A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear"}},
      {"full-screen presentation over it",
       [&] {
         fresh();
         show(a);
         b->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
       },
       [&] { a->present(b, false); }, {"A.viewWillDisappear", "B.viewWillAppear presented", "A.viewDidDisappear"}},
      {"dismissed",
       [&] {
         fresh();
         show(a);
         b->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
         a->present(b, false);
       },
       [&] { b->dismiss(false); },
       {"B.viewWillDisappear dismissed", "A.viewWillAppear", "B.viewDidDisappear dismissed"}},
      {"dismissed with the navigation controller holding it",
       [&] {
         fresh();
         show(a);
         auto presented = UINavigationController::withRoot(b);
         presented->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
         a->present(presented, false);
       },
       [&] { b->dismiss(false); },
       {"B.viewWillDisappear parentDismissed", "A.viewWillAppear", "B.viewDidDisappear parentDismissed"}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    each.setUp();
    journal->clear();
    each.act();
    EXPECT_EQ(*journal, each.expected);
    window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
  }
}

TEST_F(LifeCycleTest, RootAppearsWhenTheWindowBecomesVisibleAndLoadsItsViewOnce) {
  auto a = make("A");
  window = std::make_shared<UIWindow>();
  window->setRootViewController(a);
  EXPECT_EQ(*journal, std::vector<std::string>{"A.viewDidLoad"});
  window->makeKeyAndVisible();
  window->makeKeyAndVisible();
  EXPECT_EQ(*journal, (std::vector<std::string>{"A.viewDidLoad", "A.viewWillAppear", "A.viewDidAppear"}));
  EXPECT_EQ(UIApplication::shared().keyWindow(), window);
  EXPECT_EQ(a->view()->window(), window);
}

TEST_F(LifeCycleTest, PushOnANavigationControllerOffScreenOnlyChangesTheStack) {
  auto a = make("A");
  auto b = make("B");
  auto nav = UINavigationController::withRoot(a);
  nav->pushViewController(b, false);
  EXPECT_TRUE(journal->empty());
  show(nav);
  // Only the top appears.
  EXPECT_EQ(*journal, (std::vector<std::string>{"B.viewDidLoad", "B.viewWillAppear", "B.viewDidAppear"}));
  EXPECT_EQ(b->navigationController(), nav);
  EXPECT_FALSE(a->isViewLoaded());
}

class PresentationTest : public LifeCycleTest {};

TEST_F(PresentationTest, DismissWithNothingPresentedStillCallsItsCompletion) {
  auto a = make("A");
  show(a);
  int completions = 0;
  a->dismiss(true, [&] { ++completions; });
  EXPECT_EQ(completions, 0);  // on a later turn, as on the phone
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(completions, 1);
}

TEST_F(PresentationTest, PresentingTwiceIsRefused) {
  auto a = make("A");
  auto first = make("first");
  auto second = make("second");
  show(a);
  int completions = 0;
  a->present(first, true, [&] { ++completions; });
  a->present(second, true, [&] { ++completions; });
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(a->presentedViewController(), first);
  EXPECT_FALSE(second->isViewLoaded());
  EXPECT_TRUE(loggedLineContaining("Presentation refused"));
  // The presented screen may present on top of itself.
  first->present(second, false);
  EXPECT_EQ(first->presentedViewController(), second);
  EXPECT_EQ(second->presentingViewController(), first);
}

TEST_F(PresentationTest, ChildScreensPresentFromTheirOutermostContainerAndDismissThroughIt) {
  auto a = make("A");
  auto b = make("B");
  auto nav = UINavigationController::withRoot(a);
  show(nav);
  a->present(b, false);
  EXPECT_EQ(b->presentingViewController(), nav);
  EXPECT_EQ(nav->presentedViewController(), b);
  EXPECT_EQ(nav->visibleViewController(), b);
  // A second presentation from another child of the same context is refused too.
  auto c = make("C");
  nav->topViewController()->present(c, false);
  EXPECT_EQ(nav->presentedViewController(), b);

  // Dismissing from inside a presented navigation controller dismisses that presentation.
  auto inner = make("inner");
  auto presentedNav = UINavigationController::withRoot(inner);
  b->dismiss(false);
  a->present(presentedNav, false);
  inner->dismiss(false);
  EXPECT_EQ(nav->presentedViewController(), nullptr);
  EXPECT_EQ(presentedNav->viewIfLoaded()->window(), nullptr);
}

TEST_F(PresentationTest, FullScreenTakesThePresenterOffTheWindowUntilDismissal) {
  auto a = make("A");
  auto b = make("B");
  show(a);
  b->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
  a->present(b, false);
  EXPECT_EQ(a->view()->window(), nullptr);
  EXPECT_EQ(a->appearance(), UIViewController::Appearance::disappeared);
  a->dismiss(false);
  EXPECT_EQ(a->view()->window(), window);
  EXPECT_EQ(b->view()->window(), nullptr);
  EXPECT_EQ(a->appearance(), UIViewController::Appearance::appeared);
}

TEST_F(PresentationTest, FullScreenOverASheetOrAnAlertHidesEveryScreenOnShowAndBringsThemBack) {
  // A screen in a navigation controller, a sheet (or an alert) over it, a full-screen cover over that.
  auto a = make("A");
  auto nav = UINavigationController::withRoot(a);
  show(nav);
  // A view the app keeps in the window over its screens stays over them.
  auto strip = std::make_shared<UIView>(CGRect{0, 0, 390, 20});
  window->addSubview(strip);
  auto sheet = make("S");
  sheet->modalPresentationStyle = UIModalPresentationStyle::pageSheet;
  a->present(sheet, false);
  auto cover = make("C");
  cover->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
  journal->clear();
  sheet->present(cover, true);
  EXPECT_EQ(*journal, (std::vector<std::string>{"C.viewDidLoad", "S.viewWillDisappear", "A.viewWillDisappear",
                                                "C.viewWillAppear", "C.viewDidAppear", "S.viewDidDisappear",
                                                "A.viewDidDisappear"}));
  EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<UIView>>{strip, cover->view()}));

  journal->clear();
  cover->dismiss(true);
  EXPECT_EQ(*journal, (std::vector<std::string>{"C.viewWillDisappear", "A.viewWillAppear", "S.viewWillAppear",
                                                "A.viewDidAppear", "S.viewDidAppear", "C.viewDidDisappear"}));
  EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<UIView>>{nav->view(), strip, sheet->view()}));
  EXPECT_EQ(nav->presentedViewController(), sheet);

  // Under an alert the same, and the alert comes back over its dimming view.
  sheet->dismiss(false);
  auto alert = std::make_shared<UIAlertController>("Title", "", UIAlertController::Style::alert);
  a->present(alert, false);
  auto dimmed = alert->view()->superview();
  journal->clear();
  alert->present(cover, false);
  EXPECT_EQ(*journal, (std::vector<std::string>{"A.viewWillDisappear", "C.viewWillAppear", "C.viewDidAppear",
                                                "A.viewDidDisappear"}));
  EXPECT_EQ(alert->appearance(), UIViewController::Appearance::disappeared);
  EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<UIView>>{strip, cover->view()}));
  journal->clear();
  cover->dismiss(false);
  EXPECT_EQ(*journal, (std::vector<std::string>{"C.viewWillDisappear", "A.viewWillAppear", "A.viewDidAppear",
                                                "C.viewDidDisappear"}));
  EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<UIView>>{nav->view(), strip, dimmed}));
  EXPECT_EQ(alert->appearance(), UIViewController::Appearance::appeared);
  EXPECT_EQ(nav->presentedViewController(), alert);
}

TEST_F(PresentationTest, AnAlertLiesOverADimmingViewThatGoesWithIt) {
  auto a = make("A");
  show(a);
  auto alert = std::make_shared<UIAlertController>("Title", "", UIAlertController::Style::actionSheet);
  a->present(alert, false);
  auto container = alert->view()->superview();
  ASSERT_TRUE(container);
  EXPECT_EQ(container->superview(), window);
  ASSERT_EQ(container->subviews().size(), 2u);
  EXPECT_EQ(container->subviews().back(), alert->view());
  EXPECT_EQ(container->subviews().front()->frame(), window->bounds()) << "the dimming view covers the screen";

  a->dismiss(false);
  EXPECT_EQ(window->subviews(), std::vector<std::shared_ptr<UIView>>{a->view()});
}

// Leaves as soon as it has appeared, as a screen with nothing left to show does.
class DismissesOnAppearing : public RecordingController {
 public:
  using RecordingController::RecordingController;
  void viewDidAppear(bool animated) override {
    RecordingController::viewDidAppear(animated);
    dismiss(false);
  }
};

TEST_F(PresentationTest, AFullScreenThatDismissesItselfOnAppearingPutsThePresenterBack) {
  auto a = make("A");
  auto b = std::make_shared<DismissesOnAppearing>("B", journal);
  b->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
  show(a);
  journal->clear();
  a->present(b, true);
  // The presentation finishes before the dismissal starts.
  EXPECT_EQ(*journal, (std::vector<std::string>{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                                                "B.viewDidAppear", "A.viewDidDisappear", "B.viewWillDisappear",
                                                "A.viewWillAppear", "A.viewDidAppear", "B.viewDidDisappear"}));
  EXPECT_EQ(window->subviews(), std::vector<std::shared_ptr<UIView>>{a->view()});
  EXPECT_EQ(a->appearance(), UIViewController::Appearance::appeared);
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(b->presentingViewController(), nullptr);
}

TEST_F(PresentationTest, PresentingFromAScreenOutsideAWindowIsRefused) {
  auto a = make("A");
  a->present(make("B"), false);
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_TRUE(loggedLineContaining("not in a window"));
}

class NavigationTest : public LifeCycleTest {};

TEST_F(NavigationTest, PopsAndTheStack) {
  auto a = make("A"), b = make("B"), c = make("C");
  auto nav = UINavigationController::withRoot(a);
  show(nav);
  nav->pushViewController(b, false);
  nav->pushViewController(c, false);
  nav->pushViewController(b, false);  // already on the stack: refused
  EXPECT_EQ(nav->viewControllers().size(), 3u);
  journal->clear();
  auto popped = nav->popToRootViewController(true);
  EXPECT_EQ(popped, (std::vector<std::shared_ptr<UIViewController>>{b, c}));
  // Only the visible screen disappears; B was already off screen.
  EXPECT_EQ(*journal, (std::vector<std::string>{"C.viewWillDisappear", "A.viewWillAppear",
                                                "C.viewDidDisappear", "A.viewDidAppear"}));
  EXPECT_EQ(nav->popViewController(true), nullptr);
  EXPECT_EQ(b->navigationController(), nullptr);
  EXPECT_EQ(nav->topViewController(), a);
  EXPECT_EQ(a->view()->superview(), nav->view());
}

class RecordingTabs : public UITabBarController, public UITabBarControllerDelegate {
 public:
  void tabBarDidSelectItem(UITabBar&, UITabBarItem& item) override { events.push_back("item " + *item.title); }
  bool shouldSelect(UITabBarController&, UIViewController&) override { return allow; }
  void didSelect(UITabBarController&, UIViewController& c) override { events.push_back("did " + *c.title()); }
  std::vector<std::string> events;
  bool allow = true;
};

TEST_F(NavigationTest, TabTapsAskTheDelegateAndSkipDisabledItems) {
  auto home = make("Home"), data = make("Data"), more = make("More");
  home->setTitle("Home");
  data->setTitle("Data");
  more->setTitle("More");
  auto tabs = std::make_shared<RecordingTabs>();
  tabs->delegate = tabs;
  auto homeNav = UINavigationController::withRoot(home);
  homeNav->setTitle("Home");
  tabs->setViewControllers({homeNav, data, more}, false);
  more->tabBarItem()->isEnabled = false;
  // A tab bar controller inside a navigation controller, as the signed-in root is.
  show(UINavigationController::withRoot(tabs));

  tabs->setSelectedIndex(1);  // in code: no delegate
  EXPECT_TRUE(tabs->events.empty());
  tabs->simulateTapTab(2);
  EXPECT_EQ(tabs->selectedIndex(), 1);
  tabs->allow = false;
  tabs->simulateTapTab(0);
  EXPECT_EQ(tabs->selectedIndex(), 1);
  tabs->allow = true;
  tabs->simulateTapTab(0);
  EXPECT_EQ(tabs->events, (std::vector<std::string>{"item Home", "did Home"}));
  EXPECT_EQ(tabs->selectedViewController(), homeNav);
  EXPECT_EQ(tabs->tabBar().selectedItem(), homeNav->tabBarItem());
  EXPECT_EQ(home->tabBarController(), tabs);
  EXPECT_EQ(home->appearance(), UIViewController::Appearance::appeared);
  EXPECT_EQ(data->appearance(), UIViewController::Appearance::disappeared);

  // Tapping the selected tab pops its navigation stack to the root.
  homeNav->pushViewController(make("Detail"), false);
  tabs->simulateTapTab(0);
  EXPECT_EQ(homeNav->viewControllers().size(), 1u);
}

// The bars a container lays over its screens are outside their safe area, down to their subviews;
// a hidden bar gives its room back.
TEST_F(NavigationTest, TheSafeAreaLeavesOutTheStatusNavigationAndTabBars) {
  window->setSafeAreaInsets({47, 0, 34, 0});
  auto screen = make("Screen"), other = make("Other");
  auto stack = UINavigationController::withRoot(screen);
  auto tabs = std::make_shared<UITabBarController>();
  tabs->setViewControllers({stack, other}, false);
  show(tabs);
  RunLoop::main().runUntilIdle();
  auto button = std::make_shared<UIView>(CGRect{0, 720, 100, 80});
  screen->view()->addSubview(button);

  const CGFloat tabBarHeight = tabs->tabBar().frame().height();
  EXPECT_EQ(tabBarHeight, UITabBar::itemHeight + 34);
  EXPECT_EQ(screen->view()->safeAreaInsets(), (UIEdgeInsets{47 + UINavigationBar::height, 0, tabBarHeight, 0}));
  // The bar covers the part of the button below its top.
  EXPECT_EQ(button->safeAreaInsets().bottom, 800 - (window->bounds().maxY() - tabBarHeight));
  EXPECT_EQ(button->safeAreaInsets().top, 0);

  stack->setNavigationBarHidden(true, false);
  EXPECT_EQ(screen->view()->safeAreaInsets().top, 47) << "the status bar alone";
  tabs->tabBar().setHidden(true);
  tabs->setSelectedIndex(1);
  tabs->setSelectedIndex(0);
  EXPECT_EQ(screen->view()->safeAreaInsets().bottom, 34) << "the home indicator alone";
}

// Keeps a button 16 points above the bottom of its safe area, as the app's screens do.
class BottomButtonScreen : public RecordingController {
 public:
  using RecordingController::RecordingController;
  std::shared_ptr<UIView> button = std::make_shared<UIView>(CGRect{0, 0, 100, 52});
  void viewDidLoad() override {
    RecordingController::viewDidLoad();
    view()->addSubview(button);
  }
  void viewDidLayoutSubviews() override {
    const CGFloat bottom = view()->bounds().height() - view()->safeAreaInsets().bottom - 16;
    button->setFrame({0, bottom - 52, 100, 52});
  }
};

// Showing or hiding the tab bar moves the safe area of the screen under it at the next layout,
// whatever happened in between: a full-screen presentation dismissed while the bar was hidden
// (a picker over a form that hides it) leaves no stale room behind once the bar shows again.
TEST_F(NavigationTest, TheTabBarsRoomFollowsItsVisibilityAtTheNextLayout) {
  window->setSafeAreaInsets({47, 0, 34, 0});
  auto list = std::make_shared<BottomButtonScreen>("List", journal);
  auto form = make("Form");
  auto stack = UINavigationController::withRoot(list);
  stack->setNavigationBarHidden(true, false);
  auto tabs = std::make_shared<UITabBarController>();
  tabs->setViewControllers({stack, make("Other")}, false);
  show(tabs);
  RunLoop::main().runUntilIdle();
  const CGFloat barTop = window->bounds().height() - tabs->tabBar().frame().height();
  EXPECT_EQ(list->button->frame().maxY(), barTop - 16);

  stack->pushViewController(form, false);
  tabs->tabBar().setHidden(true);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(form->view()->safeAreaInsets().bottom, 34) << "a hidden bar gives its room back";
  auto picker = make("Picker");
  picker->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
  form->present(picker, false);
  picker->dismiss(false);
  stack->popViewController(false);
  tabs->tabBar().setHidden(false);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(list->view()->safeAreaInsets().bottom, tabs->tabBar().frame().height());
  EXPECT_EQ(list->button->frame().maxY(), barTop - 16) << "the button sits above the bar, not under it";
}

}  // namespace
}  // namespace platform
