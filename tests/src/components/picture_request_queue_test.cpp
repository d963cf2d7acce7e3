// The queue through which a screen asks for its stored pictures a few at a time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/components/stored_picture_request.h"

namespace app {
namespace {

class PictureRequestQueueTest : public ::testing::Test {
 protected:
  // Asks for `count` pictures through the queue; each transfer is kept in `sent` when it starts.
  void ask(int count) {
    for (int i = 0; i < count; ++i) {
      queue->queued([this](NetworkRouterCompletion done) { sent.push_back(std::move(done)); })(
          [this](ReplyBody, ReplyResponse, ReplyFailure) { ++answered; });
    }
  }
  void answer(std::size_t transfer) { sent.at(transfer)(std::nullopt, std::nullopt, std::nullopt); }

  std::shared_ptr<PictureRequestQueue> queue = std::make_shared<PictureRequestQueue>();
  std::vector<NetworkRouterCompletion> sent;
  int answered = 0;
};

TEST_F(PictureRequestQueueTest, FourGoAtOnceAndEachAnswerLetsTheNextGo) {
  ask(6);
  EXPECT_EQ(sent.size(), 4u);
  answer(2);
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(sent.size(), 5u);
  answer(0);
  answer(4);
  EXPECT_EQ(sent.size(), 6u) << "nothing is left waiting";
  EXPECT_EQ(answered, 3);
}

TEST_F(PictureRequestQueueTest, RequestsStillWaitingWhenTheScreenGoesAreNeverSent) {
  ask(6);
  queue.reset();
  for (std::size_t transfer = 0; transfer < 4; ++transfer) answer(transfer);
  EXPECT_EQ(answered, 4) << "what was sent is still answered";
  EXPECT_EQ(sent.size(), 4u);
}

}  // namespace
}  // namespace app
