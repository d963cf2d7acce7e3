/*
 * Runs the shared image loader against a back end on this machine that answers with scripted
 * replies, and checks what reaches the caller, the image view and the caches. Each test starts a
 * load with a recorder as its completion, turns the main loop until the recorder is done, then
 * compares images and counts the requests the back end saw. The loader is one object for the whole
 * process, so the fixture resets it before and after each test and names the back end as the
 * origin that may be reached over plain HTTP.
 */
#include "platform/ui/packages/remote_image_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/cg_image.h"
#include "tests/support/app_test.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/test_back_end.h"

namespace platform {
namespace {

using testing_support::ScriptedReply;
using testing_support::waitOnMainLoop;

// A one-colour PNG of the given size.
std::string png(std::size_t width, std::size_t height, std::uint8_t red) {
  // Every byte starts at 255, so green, blue and alpha stay full and only the first of each
  // pixel's four bytes is set to the given red.
  Data rgba(width * height * 4, 255);
  for (std::size_t k = 0; k < width * height; ++k) rgba[4 * k] = red;
  const Data bytes = UIImage::withCGImage(CGImage::create(width, height, rgba, width * 4))->pngData();
  return std::string(bytes.begin(), bytes.end());
}

// Holds what one load reported. The completion writes through a pointer to this object, so it must
// stay in place until the load has ended or can no longer report.
struct Outcome {
  bool done = false;
  std::shared_ptr<UIImage> image;
  std::optional<std::string> error;
  RemoteImageLoader::Completion record() {
    return [this](std::shared_ptr<UIImage> loaded, std::optional<std::string> why) {
      done = true;
      image = std::move(loaded);
      error = std::move(why);
    };
  }
};

class RemoteImageLoaderTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The loader is shared by all tests: images or origins left by an earlier one would change the
    // request counts and refusals checked here.
    loader().reset();
    // The loopback back end speaks plain HTTP, as the study's local back end does.
    loader().setLocalNetworkOrigins({backEnd.baseURL()});
    backEnd.reply("GET", "/photo.png", ScriptedReply(200, png(3, 2, 200)).typed("image/png"));
  }
  void TearDown() override {
    loader().reset();
    AppTest::TearDown();
  }
  static RemoteImageLoader& loader() { return RemoteImageLoader::shared(); }
  // The base URL ends in a slash, so paths are given here without one, while requestsFor compares
  // with the path as the server sees it, slash included.
  std::string address(const std::string& path) const { return backEnd.baseURL() + path; }
  std::size_t requestsFor(const std::string& path) const {
    std::size_t count = 0;
    // Adds 1 for each match, as the comparison converts to 0 or 1.
    for (const auto& request : backEnd.requests()) count += request.path == path;
    return count;
  }

  testing_support::TestBackEnd backEnd;
  std::shared_ptr<UIImageView> view = std::make_shared<UIImageView>();
};

TEST_F(RemoteImageLoaderTest, FillsTheViewAfterShowingThePlaceholder) {
  auto placeholder = UIImage::withCGImage(CGImage::create(1, 1, Data(4, 0), 4));
  Outcome outcome;
  loader().setImage(view, address("photo.png"), placeholder, outcome.record());
  // Checked before the main loop turns, so the placeholder has to be set within the call itself.
  EXPECT_EQ(view->image(), placeholder);
  ASSERT_TRUE(waitOnMainLoop([&] { return outcome.done; }));
  ASSERT_NE(outcome.image, nullptr);
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(view->image(), outcome.image);
  EXPECT_EQ(view->image()->pixelSize(), (CGSize{3, 2}));
  // PNG loses nothing, so the red of 200 comes back exactly.
  EXPECT_EQ(view->image()->cgImage()->pixel(0, 0)[0], 200);
}

TEST_F(RemoteImageLoaderTest, DownloadsAnAddressOnceThenServesFromMemoryAndDisk) {
  Outcome first, second;
  // Two requests while the download runs share it.
  loader().loadImage(address("photo.png"), first.record());
  loader().loadImage(address("photo.png"), second.record());
  ASSERT_TRUE(waitOnMainLoop([&] { return first.done && second.done; }));
  // Compares pointers: both callers get the very same image object, not two decodings of it.
  EXPECT_EQ(first.image, second.image);
  EXPECT_EQ(requestsFor("/photo.png"), 1u);

  Outcome fromMemory;
  loader().loadImage(address("photo.png"), fromMemory.record());
  ASSERT_TRUE(waitOnMainLoop([&] { return fromMemory.done; }));
  // Again the same object, which shows it came from memory.
  EXPECT_EQ(fromMemory.image, first.image);

  // A new run: nothing in memory, the file in the caches folder.
  loader().clearMemoryCache();
  Outcome fromDisk;
  loader().loadImage(address("photo.png"), fromDisk.record());
  ASSERT_TRUE(waitOnMainLoop([&] { return fromDisk.done; }));
  ASSERT_NE(fromDisk.image, nullptr);
  // Decoded anew from the file, so the size is compared and not the pointer; the request count
  // below still stands at one.
  EXPECT_EQ(fromDisk.image->pixelSize(), (CGSize{3, 2}));
  EXPECT_EQ(requestsFor("/photo.png"), 1u);

  loader().clearMemoryCache();
  loader().clearDiskCache();
  EXPECT_EQ(loader().cachedImage(address("photo.png")), nullptr);
}

TEST_F(RemoteImageLoaderTest, FailuresEndWithAnErrorAndCacheNothing) {
  // Each reply is wrong in one way only: the first has a good status and type but a body that is
  // no picture, the second a valid PNG under a 404. So neither the status nor the body alone may
  // decide.
  backEnd.reply("GET", "/text.png", ScriptedReply(200, "not an image").typed("image/png"));
  backEnd.reply("GET", "/gone.png", ScriptedReply(404, png(1, 1, 0)).typed("image/png"));
  for (const std::string path : {"text.png", "gone.png"}) {
    Outcome outcome;
    loader().setImage(view, address(path), nullptr, outcome.record());
    ASSERT_TRUE(waitOnMainLoop([&] { return outcome.done; })) << path;
    EXPECT_EQ(outcome.image, nullptr) << path;
    EXPECT_TRUE(outcome.error) << path;
    EXPECT_EQ(view->image(), nullptr) << path;
    EXPECT_EQ(loader().cachedImage(address(path)), nullptr) << path;
  }
}

// https anywhere; plain http only to the local-network origin the app named (the study back end on
// this machine), never to another server, another port or another name of this machine.
TEST_F(RemoteImageLoaderTest, PlainHTTPOnlyToTheNamedLocalNetworkOrigin) {
  const std::string port = std::to_string(backEnd.port());
  const std::string otherPort = std::to_string(backEnd.port() + 1);
  // Naming an origin is not enough: example.org is listed here and still refused below, as it is
  // not on the local network.
  loader().setLocalNetworkOrigins({backEnd.baseURL(), "http://example.org/", "https://127.0.0.1:1/"});
  const std::optional<std::string> refused[] = {std::nullopt,
                                                "",
                                                "/tmp/photo.png",
                                                "file:///tmp/photo.png",
                                                "not a url",
                                                "http://example.org/photo.png",
                                                "http://127.0.0.1:" + otherPort + "/photo.png",
                                                "http://localhost:" + port + "/photo.png",
                                                "ftp://127.0.0.1:" + port + "/photo.png"};
  for (const auto& url : refused) {
    Outcome outcome;
    loader().setImage(view, url, nullptr, outcome.record());
    ASSERT_TRUE(waitOnMainLoop([&] { return outcome.done; }));
    EXPECT_EQ(outcome.image, nullptr) << url.value_or("(none)");
    EXPECT_TRUE(outcome.error) << url.value_or("(none)");
  }
  // The refusals come before any connection is made, so the back end has seen nothing.
  EXPECT_TRUE(backEnd.requests().empty());

  Outcome named;
  // Schemes are matched without regard to case, so the capitals do not stand in the way.
  loader().setImage(view, "HTTP://127.0.0.1:" + port + "/photo.png", nullptr, named.record());
  ASSERT_TRUE(waitOnMainLoop([&] { return named.done; }));
  EXPECT_NE(named.image, nullptr) << named.error.value_or("");

  loader().setLocalNetworkOrigins({});
  Outcome none;
  // The query makes this an address not loaded before, so no kept copy from the load above can
  // answer in place of the refusal.
  loader().setImage(view, address("photo.png") + "?again", nullptr, none.record());
  ASSERT_TRUE(waitOnMainLoop([&] { return none.done; }));
  EXPECT_EQ(none.error, "Unsupported image address") << "no origin named: https only";
}

TEST_F(RemoteImageLoaderTest, TheLatestRequestForAViewWins) {
  // The delay makes the first request's answer arrive after the second's, the order in which a
  // late image could replace the newer one.
  backEnd.reply("GET", "/slow.png", ScriptedReply(200, png(5, 5, 10)).typed("image/png").delayedBy(0.3));
  Outcome slow, quick;
  loader().setImage(view, address("slow.png"), nullptr, slow.record());
  loader().setImage(view, address("photo.png"), nullptr, quick.record());
  ASSERT_TRUE(waitOnMainLoop([&] { return quick.done; }));
  // Waits until the slow image has truly arrived and been kept; without this the checks below
  // would pass merely because it was still on its way.
  ASSERT_TRUE(waitOnMainLoop([&] { return requestsFor("/slow.png") == 1 && loader().cachedImage(address("slow.png")); }));
  RunLoop::main().runUntilIdle();
  // The superseded load neither shows its image nor reports to its caller.
  EXPECT_FALSE(slow.done);
  EXPECT_EQ(view->image()->pixelSize(), (CGSize{3, 2}));
}

TEST_F(RemoteImageLoaderTest, AViewGetsThePictureDecodedForItsSizeAndFullSizeStaysAtHand) {
  const Data jpeg = UIImage::withCGImage(CGImage::create(800, 600, Data(800 * 600 * 4, 90), 800 * 4))->jpegData(0.8);
  backEnd.reply("GET", "/camera.jpg", ScriptedReply(200, std::string(jpeg.begin(), jpeg.end())).typed("image/jpeg"));
  auto tile = std::make_shared<UIImageView>(CGRect{0, 0, 40, 30});
  Outcome shown;
  loader().setImage(tile, address("camera.jpg"), nullptr, shown.record());
  ASSERT_TRUE(waitOnMainLoop([&] { return shown.done; }));
  ASSERT_NE(tile->image(), nullptr);
  // The size in pixels that the tile needs on screen; the decoded picture may be larger than this
  // but not smaller.
  const CGSize needed = *shownPixelSize(*tile);
  const CGSize decoded = tile->image()->pixelSize();
  EXPECT_GE(decoded.width, needed.width);
  EXPECT_GE(decoded.height, needed.height);
  EXPECT_LT(decoded.width, 800) << "not decoded at full size for a tile";
  // The memory cache holds the tile's small decoding and nothing else, so the full-size picture
  // was not kept there along the way.
  EXPECT_EQ(loader().memoryCache().byteCount(), ImageCache::cost(*tile->image()));

  Outcome full;
  // This call names no view, so there is no size to decode for and the picture comes at its full
  // 800 by 600.
  loader().loadImage(address("camera.jpg"), full.record());
  ASSERT_TRUE(waitOnMainLoop([&] { return full.done; }));
  ASSERT_NE(full.image, nullptr);
  EXPECT_EQ(full.image->pixelSize(), (CGSize{800, 600}));
  EXPECT_EQ(requestsFor("/camera.jpg"), 1u) << "the full size comes from the kept download";
}

}  // namespace
}  // namespace platform
