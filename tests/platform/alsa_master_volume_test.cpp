/*
 * Tests the ALSA master-volume wrapper against a private PulseAudio server started for each test.
 * PrivateSoundServer points XDG_RUNTIME_DIR, HOME and PULSE_SERVER at a temporary folder and
 * starts pulseaudio with a null sink. It then polls pactl until the server answers. One test
 * writes a volume through the wrapper and reads it with pactl, then changes it with pactl and
 * reads it through the wrapper. The other test checks that an unknown device or mixer element
 * makes both calls return false and leaves the output value alone.
 */
#include "platform/alsa_master_volume.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "stub/subprocess.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

// Used both to decide whether to skip and as the program to run, so the skip check tests the same
// path that is started.
constexpr char kPulseAudio[] = "/usr/bin/pulseaudio";
constexpr char kPactl[] = "/usr/bin/pactl";

// A private PulseAudio with one null sink, reached through this process's environment: the
// ALSA device "default" and pactl both find it by XDG_RUNTIME_DIR and PULSE_SERVER. Stopped by
// its process id at the end.
class PrivateSoundServer {
 public:
  // The environment is changed for the whole test process, so AlsaMasterVolume, created later, and
  // every pactl child reach this server rather than the user's own.
  PrivateSoundServer() {
    ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
    ::setenv("HOME", folder_.path().c_str(), 1);
    ::setenv("PULSE_SERVER", ("unix:" + (folder_.path() / "pulse" / "native").string()).c_str(), 1);
    server_ = std::make_unique<test::Process>(
        std::vector<std::string>{kPulseAudio, "--daemonize=no", "--exit-idle-time=-1", "-n", "-L",
                                 "module-null-sink sink_name=test_sink", "-L",
                                 "module-native-protocol-unix", "--log-level=error"});
    // Polls at most 100 times with a 50 ms pause after each failure, so the sleeps add up to about
    // five seconds before the constructor gives up and ready() stays false.
    for (int i = 0; i < 100 && !ready_; ++i) {
      ready_ = test::RunProcess({kPactl, "info"}, 5000).exit_code == 0;
      if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  bool ready() const { return ready_; }

  // The sink's volume in percent as pactl shows it (its first channel).
  std::optional<int> SinkPercent() const {
    const std::string out =
        test::RunProcess({kPactl, "get-sink-volume", "@DEFAULT_SINK@"}, 5000).out;
    // Takes the number just before the first '%': for text such as "x / 37% / y", rfind finds the
    // space before "37" and the substring has length percent - start - 1 = 2, so atoi sees "37".
    const std::size_t percent = out.find('%');
    if (percent == std::string::npos) return std::nullopt;
    std::size_t start = out.rfind(' ', percent);
    return std::atoi(out.substr(start + 1, percent - start - 1).c_str());
  }
  bool SetSinkPercent(int percent) const {
    return test::RunProcess(
               {kPactl, "set-sink-volume", "@DEFAULT_SINK@", std::to_string(percent) + "%"}, 5000)
               .exit_code == 0;
  }

 private:
  test::TempFolder folder_;
  // Declared after folder_, so it is destroyed first and the server is stopped before its runtime
  // folder is removed.
  std::unique_ptr<test::Process> server_;
  bool ready_ = false;
};

TEST(AlsaMasterVolume, SetsAndReadsTheSoundServersVolume) {
  if (!std::filesystem::exists(kPulseAudio)) GTEST_SKIP() << "pulseaudio is not installed";
  PrivateSoundServer server;
  ASSERT_TRUE(server.ready());

  AlsaMasterVolume volume;
  ASSERT_TRUE(volume.SetVolumePercent(37));
  EXPECT_EQ(server.SinkPercent(), 37);

  // A change made elsewhere (the desktop's volume control) is read back.
  ASSERT_TRUE(server.SetSinkPercent(64));
  int percent = -1;
  ASSERT_TRUE(volume.GetVolumePercent(percent));
  EXPECT_EQ(percent, 64);
}

TEST(AlsaMasterVolume, FailsQuietlyWithoutAMixerOrElement) {
  int percent = -1;
  // This part needs no sound server, so it runs before the pulseaudio skip and still runs when
  // pulseaudio is absent.
  AlsaMasterVolume no_device("hw:99");
  EXPECT_FALSE(no_device.GetVolumePercent(percent));
  EXPECT_FALSE(no_device.SetVolumePercent(50));

  if (!std::filesystem::exists(kPulseAudio)) GTEST_SKIP() << "pulseaudio is not installed";
  PrivateSoundServer server;
  ASSERT_TRUE(server.ready());
  AlsaMasterVolume no_element("default", "NoSuchElement");
  EXPECT_FALSE(no_element.GetVolumePercent(percent));
  EXPECT_FALSE(no_element.SetVolumePercent(50));
  // Both failed reads leave percent at the -1 set before them, so a failed read writes nothing to
  // its output.
  EXPECT_EQ(percent, -1);
}

}  // namespace
}  // namespace kitemail
