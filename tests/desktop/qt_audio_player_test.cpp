/*
 * Tests QtAudioPlayer against sound files made in a temporary folder. Open must give 0 and a
 * length near the expected one for each ringtone format, and -2 within kOpenTimeoutMs for anything
 * it cannot open. Playback must start at the seek position, and Stop must keep the player stopped.
 * While a test waits, RunEventLoop keeps handling the queued Qt events.
 */
#include "desktop/qt_audio_player.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

#include "stub/temp_folder.h"
#include "test_sounds.h"

namespace kitemail {
namespace {

using test::TempFolder;

// Spins a local loop for `ms` milliseconds: the single-shot timer, owned by the loop, quits it,
// and events posted in the meantime are handled before this returns.
void RunEventLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST(QtAudioPlayer, OpensEachRingtoneFormatWithItsLength) {
  TempFolder folder;
  struct Case {
    const char* file;
    std::int64_t length_ms;
    std::int64_t tolerance_ms;
  };
  // The MP3 and WMA lengths get 60 ms of slack and the others 5 ms. The MIDI file is written from
  // MidiFileBytes(4), not by MakeTone, and must come out near 2000 ms with 200 ms of slack.
  const Case cases[] = {
      {"tone.wav", 3000, 5}, {"tone.mp3", 3000, 60}, {"tone.wma", 3000, 60},
      {"tone.ogg", 3000, 5}, {"tone.flac", 3000, 5}, {"tune.mid", 2000, 200},
  };
  // Written once before the loop, which skips MakeTone for the .mid case.
  folder.Write("tune.mid", test::MidiFileBytes(4));
  for (const Case& c : cases) {
    const auto path = folder.path() / c.file;
    if (path.extension() != ".mid") {
      ASSERT_TRUE(test::MakeTone(path, 3.0)) << c.file;
    }
    // A fresh player for each case, so nothing left over from one format reaches the next.
    QtAudioPlayer player;
    QElapsedTimer opening;
    opening.start();
    EXPECT_EQ(player.Open(path.string()), 0) << c.file;
    // The open time and seekability only go to the log; only the length is checked.
    std::printf("%s opened in %lld ms, length %lld ms, seekable %d\n", c.file,
                static_cast<long long>(opening.elapsed()),
                static_cast<long long>(player.GetLength()), player.IsSeekable());
    EXPECT_NEAR(player.GetLength(), c.length_ms, c.tolerance_ms) << c.file;
  }
}

TEST(QtAudioPlayer, FileThatCannotBeOpenedGivesMinusTwo) {
  TempFolder folder;
  // Each of these paths must fail: 4096 repeated bytes under a .wav name, an empty .mp3, a missing
  // file, the folder itself and an empty path.
  const auto garbage = folder.Write("noise.wav", std::string(4096, '\x5A'));
  const auto empty = folder.Write("empty.mp3", "");
  for (const std::string& path :
       {garbage.string(), empty.string(), (folder.path() / "missing.wav").string(),
        folder.path().string(), std::string()}) {
    QtAudioPlayer player;
    QElapsedTimer opening;
    opening.start();
    EXPECT_EQ(player.Open(path), -2) << path;
    EXPECT_FALSE(player.IsOpen()) << path;
    // A failure must come back before the open timeout, not by waiting it out.
    EXPECT_LT(opening.elapsed(), QtAudioPlayer::kOpenTimeoutMs) << path;
  }
}

TEST(QtAudioPlayer, PlaysFromTheSeekPosition) {
  TempFolder folder;
  const auto path = folder.path() / "tone.wav";
  ASSERT_TRUE(test::MakeTone(path, 10.0));
  QtAudioPlayer player;
  ASSERT_EQ(player.Open(path.string()), 0);
  // Seeking before Play: the position reads 4000 at once, before any event is handled.
  player.Seek(4000);
  player.Play();
  EXPECT_EQ(player.GetPosition(), 4000) << "until the seek takes, the start position";
  RunEventLoop(600);
  EXPECT_TRUE(player.IsPlaying());
  std::printf("position %lld\n", static_cast<long long>(player.GetPosition()));
  EXPECT_GE(player.GetPosition(), 4000);
  // After about 600 ms of playing, a start from the seek reads near 4600. A start from 0 would
  // read near 600 and fail the lower bound.
  EXPECT_LT(player.GetPosition(), 5500);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());

  // A stop before the scheduled seek has taken keeps the player stopped.
  player.Seek(2000);
  player.Play();
  player.Stop();
  // Gives a pending seek 300 ms to land; it must not restart playback after Stop.
  RunEventLoop(300);
  EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
}  // namespace kitemail
