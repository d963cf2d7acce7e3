#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controllers/bar_items.h"
#include "platform/ui/responder.h"
#include "platform/ui/view.h"

namespace platform {

class UINavigationController;
class UIStoryboard;
class UITabBarController;

enum class UIModalPresentationStyle {
  automatic, fullScreen, pageSheet, formSheet, currentContext, custom, overFullScreen,
  overCurrentContext, popover
};
enum class UIModalTransitionStyle { coverVertical, flipHorizontal, crossDissolve, partialCurl };
enum class UIStatusBarStyle { defaultStyle, lightContent, darkContent };

// A screen. Its view is loaded on first use (`loadView`, then `viewDidLoad` once); it appears and
// disappears in the platform's order on push, pop, present, dismiss and tab switch. A
// full-screen presentation makes the presenter disappear until dismissal, and with it the screens
// still on show under the presenter (under an alert or a sheet); other styles do not. At the
// dismissal each comes back where it lay, an alert in its dimmed container, and the field that was
// being edited is edited again.
// Controllers are always held by std::shared_ptr.
class UIViewController : public UIResponder {
 public:
  enum class Appearance { disappeared, appearing, appeared, disappearing };

  UIViewController() = default;
  ~UIViewController() override;

  // View.
  std::shared_ptr<UIView> view();
  std::shared_ptr<UIView> viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }
  void loadViewIfNeeded() { view(); }
  // For `loadView` overrides.
  void setView(std::shared_ptr<UIView> view);

  // Life cycle; overrides call nothing back, as on the phone the base bodies are empty.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  Appearance appearance() const { return appearance_; }
  // True between will- and did-disappear (or -appear) of the transition that adds (removes) it.
  bool isBeingPresented() const { return beingPresented_; }
  bool isBeingDismissed() const { return beingDismissed_; }
  bool isMovingToParent() const { return movingToParent_; }
  bool isMovingFromParent() const { return movingFromParent_; }
  // Forwarded to the children that are on screen with this controller.
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();

  // Titles and bar items.
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title);
  UINavigationItem& navigationItem() { return navigationItem_; }
  std::shared_ptr<UITabBarItem> tabBarItem();
  void setTabBarItem(std::shared_ptr<UITabBarItem> item) { tabBarItem_ = std::move(item); }
  bool hidesBottomBarWhenPushed = false;
  virtual UIStatusBarStyle preferredStatusBarStyle() const { return UIStatusBarStyle::defaultStyle; }

  // Containment.
  std::shared_ptr<UIViewController> parent() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<UIViewController>>& children() const { return children_; }
  void addChild(const std::shared_ptr<UIViewController>& child);
  void removeFromParent();
  virtual void willMoveToParent(const UIViewController* /*parent*/) {}
  virtual void didMoveToParent(const UIViewController* /*parent*/) {}
  std::shared_ptr<UINavigationController> navigationController() const;
  std::shared_ptr<UITabBarController> tabBarController() const;
  std::shared_ptr<UIStoryboard> storyboard() const { return storyboard_; }

  // Presentation.
  UIModalPresentationStyle modalPresentationStyle = UIModalPresentationStyle::automatic;
  UIModalTransitionStyle modalTransitionStyle = UIModalTransitionStyle::coverVertical;
  bool definesPresentationContext = false;
  bool isModalInPresentation = false;
  // Refused, with a log line and no completion, when the presenting context already presents
  // something or `controller` is already shown elsewhere. The completion runs on a later turn of
  // the main loop.
  void present(const std::shared_ptr<UIViewController>& controller, bool animated,
               std::function<void()> completion = nullptr);
  // Dismisses what this controller presents, or else the presentation it is part of. With
  // nothing to dismiss the completion still runs.
  void dismiss(bool animated, std::function<void()> completion = nullptr);
  std::shared_ptr<UIViewController> presentedViewController() const;
  std::shared_ptr<UIViewController> presentingViewController() const;

 protected:
  // The children shown with this controller; containers answer the visible one.
  virtual std::vector<std::shared_ptr<UIViewController>> childrenOnScreen() const { return children_; }
  // Containers put the views of their visible children into their own view here.
  virtual void installChildViews() {}
  // Moves a child in or out without the willMove/didMove calls, for containers that send them
  // at the moments the platform does.
  void attachChild(const std::shared_ptr<UIViewController>& child);
  void detachChild(const UIViewController& child);
  // Replaces the children with `children`, in that order.
  void setChildren(const std::vector<std::shared_ptr<UIViewController>>& children);

 private:
  friend class UINavigationController;
  friend class UIStoryboard;
  friend class UIWindow;
  // The controller that presents for this one: its outermost ancestor, or the nearest one that
  // defines a presentation context for the current-context styles.
  std::shared_ptr<UIViewController> presentationContext(UIModalPresentationStyle style);
  std::shared_ptr<UIViewController> rootAncestor();
  static bool coversPresenter(UIModalPresentationStyle style);
  void dismissPresented(bool animated);
  // Takes everything presented from this controller or its children off the window, as leaving
  // the window does: the presented controllers disappear and this one does not come back.
  void dropPresentations();
  // Ends the disappearance a full-screen presentation started and takes the view off the window.
  void finishBeingCovered();
  // The view this controller lies on the window with: an alert's container, any other's own view.
  std::shared_ptr<UIView> presentationView() const;
  // Takes the presented view (and an alert's container) off the window for good.
  void takeOffWindow();
  // The view being edited (the first responder) when it lies in one of `screens`.
  static std::weak_ptr<UIView> editedIn(const std::vector<std::shared_ptr<UIViewController>>& screens);
  // This presenting context and, front first, the contexts under it that the presentations
  // between them leave on show (alerts, sheets, over-full-screen): what a full-screen
  // presentation from here hides.
  std::vector<std::shared_ptr<UIViewController>> shownWithIt();

  std::shared_ptr<UIView> view_;
  bool loadingView_ = false;
  Appearance appearance_ = Appearance::disappeared;
  bool beingPresented_ = false;
  bool beingDismissed_ = false;
  bool movingToParent_ = false;
  bool movingFromParent_ = false;
  std::optional<std::string> title_;
  UINavigationItem navigationItem_;
  std::shared_ptr<UITabBarItem> tabBarItem_;
  std::weak_ptr<UIViewController> parent_;
  std::vector<std::shared_ptr<UIViewController>> children_;
  std::shared_ptr<UIStoryboard> storyboard_;
  std::shared_ptr<UIViewController> presented_;
  std::weak_ptr<UIViewController> presenting_;
  UIModalPresentationStyle presentedStyle_ = UIModalPresentationStyle::automatic;
  // While a full-screen presentation hides this one: the window's view that lay over it.
  std::weak_ptr<UIView> coveredUnder_;
  // A presented alert's dimmed container, held while the alert is presented: a full-screen
  // presentation takes it off the window, and it comes back with its dimming view and whatever
  // the app made the dimming view do.
  std::shared_ptr<UIView> container_;
  // What was being edited in the screens a full-screen presentation from here hides, edited again
  // once they come back.
  std::weak_ptr<UIView> editedUnderCover_;
};

}  // namespace platform
