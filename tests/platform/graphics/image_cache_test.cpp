#include "platform/graphics/image_cache.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// `side` x `side` pixels: 4 * side * side bytes of bitmap.
std::shared_ptr<UIImage> square(std::size_t side) {
  return UIImage::withCGImage(CGImage::create(side, side, Data(side * side * 4, 0), side * 4));
}

TEST(ImageCacheTest, StaysWithinItsBytesLettingTheLeastRecentlyUsedGoFirst) {
  ImageCache cache(1000);
  cache.insert("a", square(10));  // 400 bytes
  cache.insert("b", square(10));
  EXPECT_EQ(cache.byteCount(), 800u);
  ASSERT_TRUE(cache.image("a"));  // now b is the oldest
  cache.insert("c", square(10));
  EXPECT_TRUE(cache.image("a"));
  EXPECT_FALSE(cache.image("b"));
  EXPECT_TRUE(cache.image("c"));
  EXPECT_EQ(cache.byteCount(), 800u);

  cache.insert("a", square(5));  // replaced: counted once, at its new size
  EXPECT_EQ(cache.byteCount(), 500u);
  cache.insert("huge", square(20));  // 1600 bytes: more than the whole cache
  EXPECT_FALSE(cache.image("huge"));
  EXPECT_TRUE(cache.image("c")) << "a picture too large to keep drives nothing out";
  cache.insert("c", nullptr);
  EXPECT_FALSE(cache.image("c"));
  EXPECT_EQ(cache.byteCount(), 100u);

  cache.removeAll();
  EXPECT_EQ(cache.byteCount(), 0u);
  EXPECT_FALSE(cache.image("a"));
}

}  // namespace
}  // namespace platform
