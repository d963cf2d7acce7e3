#include "src/gallery/detail_affected_area_view_controller.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

void DetailAffectedAreaViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  auto header = makeScreenHeader("Affected Area", "titleLbl", HeaderBell::none);
  titleLbl = header.title;
  backBtn = header.backButton;
  outerDottedView = std::make_shared<platform::UIView>(CGRect{20, 120, 350, 600});
  setBorder(*outerDottedView, 8, appCyan(), 1);
  bodyPartLbl1 = makeLabel(CGRect{16, 16, 318, 24}, "", "bodyPartLbl1");
  partImgView = std::make_shared<platform::UIImageView>(CGRect{16, 44, 318, 120});
  bodyPartLbl2 = makeLabel(CGRect{16, 176, 318, 24}, "", "bodyPartLbl2");
  partImgView2 = std::make_shared<platform::UIImageView>(CGRect{16, 204, 318, 120});
  bodyPartLbl3 = makeLabel(CGRect{16, 336, 318, 24}, "", "bodyPartLbl3");
  partImgView3 = std::make_shared<platform::UIImageView>(CGRect{16, 364, 318, 120});
  dateLbl = makeLabel(CGRect{16, 500, 318, 24}, "", "dateLbl");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           bodyPartLbl1, partImgView, bodyPartLbl2, partImgView2, bodyPartLbl3, partImgView3, dateLbl}) {
    outerDottedView->addSubview(child);
  }
  submitBtn = makeButton(CGRect{24, 740, 342, 50}, "SUBMIT", "submitBtn");
  root->addSubview(header.view);
  root->addSubview(outerDottedView);
  root->addSubview(submitBtn);
}

void DetailAffectedAreaViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  backBtn->addTarget(sharedAs<DetailAffectedAreaViewController>(), &DetailAffectedAreaViewController::backBtnAction,
                     platform::UIControlEventTouchUpInside);
  setupView();
}

void DetailAffectedAreaViewController::setupView() {
  styleButton(*submitBtn, 8, appCyan(), platform::UIColor::white());
  submitBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
}

void DetailAffectedAreaViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
