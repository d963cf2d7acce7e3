#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/bundle.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/system_sound.h"
#include "platform/ui/application_notifications.h"
#include "src/camera/mute.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::RunLoop;
using platform::SystemSounds;

// An AIFF file of `seconds` of silence at 8 kHz.
std::filesystem::path writeAiff(const std::filesystem::path& file, double seconds) {
  const auto frames = static_cast<std::uint32_t>(seconds * 8000);
  std::string comm;
  auto put16 = [](std::string& out, unsigned value) { out += char(value >> 8), out += char(value & 0xFF); };
  auto put32 = [&](std::string& out, std::uint32_t value) { put16(out, value >> 16), put16(out, value & 0xFFFF); };
  put16(comm, 1);
  put32(comm, frames);
  put16(comm, 16);
  // 8000 as an 80-bit extended number: 2^12 x 1.953125.
  put16(comm, 16383 + 12);
  const std::uint64_t mantissa = std::uint64_t{8000} << (63 - 12);
  for (int shift = 56; shift >= 0; shift -= 8) comm += char((mantissa >> shift) & 0xFF);
  std::string ssnd(8 + frames * 2, '\0');
  std::string chunks = "COMM";
  put32(chunks, static_cast<std::uint32_t>(comm.size()));
  chunks += comm + "SSND";
  put32(chunks, static_cast<std::uint32_t>(ssnd.size()));
  chunks += ssnd;
  std::string form = "FORM";
  put32(form, static_cast<std::uint32_t>(4 + chunks.size()));
  std::ofstream(file, std::ios::binary) << form << "AIFF" << chunks;
  return file;
}

class MuteTest : public platform::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    SystemSounds::reset();
    useTestClock();
  }
  void TearDown() override {
    SystemSounds::reset();
    UITest::TearDown();
  }
  std::shared_ptr<Mute> detector(double probeSeconds = 0.25) {
    return Mute::make(writeAiff(dataFolder() / "probe.aiff", probeSeconds));
  }
};

TEST_F(MuteTest, CheckIntervalNeverGoesBelowHalfASecond) {
  auto mute = detector();
  mute->setCheckInterval(0.5);
  EXPECT_FALSE(loggedLineContaining("checkInterval cannot be less"));
  mute->setCheckInterval(0.2);
  EXPECT_EQ(mute->checkInterval(), 0.5);
  EXPECT_TRUE(loggedLineContaining("MUTE: checkInterval cannot be less than 0.5s, setting to 0.5"));
}

TEST_F(MuteTest, AShortPlaybackMeansTheRingerIsSilent) {
  struct Case {
    double probeSeconds;
    bool ringerSilent;
    bool muted;
  };
  for (const Case& c : {Case{0.05, false, true}, Case{0.3, false, false}, Case{0.3, true, true}}) {
    SystemSounds::setRingerSilent(c.ringerSilent);
    auto mute = detector(c.probeSeconds);
    std::vector<bool> heard;
    mute->notify = [&](bool silent) { heard.push_back(silent); };
    RunLoop::main().runFor(1.0 + c.probeSeconds + 0.01);
    EXPECT_EQ(mute->isMute(), c.muted) << c.probeSeconds << " " << c.ringerSilent;
    EXPECT_EQ(heard, std::vector<bool>{c.muted}) << c.probeSeconds << " " << c.ringerSilent;
  }
}

TEST_F(MuteTest, WithoutAlwaysNotifyOnlyChangesAreTold) {
  auto mute = detector();
  mute->alwaysNotify = false;
  mute->setCheckInterval(0.5);
  std::vector<bool> heard;
  mute->notify = [&](bool silent) { heard.push_back(silent); };
  RunLoop::main().runFor(3);  // probes at 1.0, 1.75, 2.5: all "not silent", the start value
  SystemSounds::setRingerSilent(true);
  RunLoop::main().runFor(2);
  EXPECT_EQ(heard, std::vector<bool>{true});
  mute->alwaysNotify = true;
  RunLoop::main().runFor(1);
  EXPECT_GE(heard.size(), 2u);
}

TEST_F(MuteTest, NoProbeRunsInTheBackground) {
  auto mute = detector();
  platform::NotificationCenter::defaultCenter().post(platform::UIApplicationDidEnterBackgroundNotification);
  RunLoop::main().runFor(5);
  EXPECT_EQ(SystemSounds::playCount(), 0);
  EXPECT_FALSE(mute->isScheduled());
  platform::NotificationCenter::defaultCenter().post(platform::UIApplicationWillEnterForegroundNotification);
  RunLoop::main().runFor(0.99);
  EXPECT_EQ(SystemSounds::playCount(), 0);
  RunLoop::main().runFor(0.02);
  EXPECT_EQ(SystemSounds::playCount(), 1);
}

TEST_F(MuteTest, AMissingProbeSoundCountsAsNotMuted) {
  auto mute = Mute::make(std::nullopt);
  EXPECT_FALSE(mute->hasSound());
  RunLoop::main().runFor(3);
  EXPECT_FALSE(mute->isMute());
  EXPECT_FALSE(mute->isScheduled());
  EXPECT_TRUE(loggedLineContaining("Failed to setup sound player"));
  auto unreadable = Mute::make(dataFolder() / "missing.aiff");
  EXPECT_FALSE(unreadable->hasSound());
}

TEST_F(MuteTest, TheAppsProbeSoundIsInTheBundle) {
  EXPECT_TRUE(platform::Bundle::main().path("mute", "aiff"));
}

}  // namespace
}  // namespace app
