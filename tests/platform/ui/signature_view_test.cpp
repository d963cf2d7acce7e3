#include "platform/ui/signature_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/pixel_probe.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

using testing_support::kBlack;
using testing_support::kWhite;
using testing_support::pixelAtPoint;

class RecordingSignatureDelegate : public SignatureViewDelegate {
 public:
  void didStartDrawing(SignatureView& view) override {
    events.push_back("start " + std::to_string(view.hasSignature()));
  }
  void didFinishDrawing(SignatureView& view) override {
    events.push_back("finish " + std::to_string(view.hasSignature()));
  }
  std::vector<std::string> events;
};

class SignatureViewTest : public UITest {
 protected:
  std::shared_ptr<SignatureView> pad = std::make_shared<SignatureView>(CGRect{{0, 0}, {100, 40}});
};

TEST_F(SignatureViewTest, AStrokeTellsTheDelegateAroundItAndShowsInTheImage) {
  auto delegate = std::make_shared<RecordingSignatureDelegate>();
  pad->delegate = delegate;
  EXPECT_EQ(pad->signatureImage(), nullptr);

  pad->drawStroke({{10, 20}, {90, 20}});

  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start 0", "finish 1"}));
  auto image = pad->signatureImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size().width, 100);
  EXPECT_TRUE(pixelAtPoint(*image, 50, 20).near(kBlack, 40));
  EXPECT_EQ(pixelAtPoint(*image, 50, 5), kWhite);
}

TEST_F(SignatureViewTest, UndoRemovesTheLastStrokeAndClearRemovesAll) {
  pad->drawStroke({{10, 10}, {90, 10}});
  pad->drawStroke({{10, 30}, {90, 30}});
  pad->undoLastStroke();
  auto image = pad->signatureImage();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(pixelAtPoint(*image, 50, 10).near(kBlack, 40));
  EXPECT_EQ(pixelAtPoint(*image, 50, 30), kWhite);

  pad->undoLastStroke();
  EXPECT_FALSE(pad->hasSignature());
  pad->undoLastStroke();  // nothing left to undo

  pad->drawStroke({{50, 20}});
  pad->clear();
  EXPECT_EQ(pad->signatureImage(), nullptr);
  pad->drawStroke({});
  EXPECT_FALSE(pad->hasSignature());
}

}  // namespace
}  // namespace platform
