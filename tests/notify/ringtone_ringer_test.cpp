/*
 * Tests RingtoneRinger on fakes: a player factory over a table of sound files and their lengths in
 * ms, a mixer holding a volume percent, and a timer table on a manual clock whose fired timers go
 * to OnTimer. RingerFixture records each end report and each volume change with its time since the
 * start. The parameterized cases check where account 0's player seeks and stops, and how a fade
 * drops the volume to 0 and climbs back to the volume saved before the first start. The other
 * tests cover restoring, failing mixers, StopAll, restarts, the preview and measuring a file's
 * length.
 */
#include "notify/ringtone_ringer.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "app/timer_ids.h"
#include "stub/fake_audio.h"

namespace kitemail {
namespace {

using test::FakeAudioPlayer;
using test::FakeMixer;
using test::FakePlayerFactory;
using test::FakeSoundFiles;
using test::ManualClock;
using test::RunTimers;

// A ringer on fakes; the players made first are accounts 0 to 7, then the preview player.
struct RingerFixture {
  explicit RingerFixture(int volume) : mixer(volume) {
    // Every end report is kept as the account and the ms since the fixture was made.
    ringer.set_ended_handler([this](int account) { ended.emplace_back(account, Elapsed()); });
  }
  std::int64_t Elapsed() const { return clock.MonotonicMs() - start_ms; }
  // Starts a ringtone, forgetting the release of the account's earlier ringtone that every start
  // reports, and notes a change of volume.
  int Start(int account, const AccountSettings& settings) {
    const int before = mixer.percent;
    const int result = ringer.StartRingtone(account, settings);
    ended.clear();
    if (mixer.percent != before) volume_at.emplace_back(Elapsed(), mixer.percent);
    return result;
  }
  void Run(std::int64_t ms) {
    RunTimers(clock, scheduler, ms, [this](int id) {
      const int before = mixer.percent;
      // Every timer the table fires must be one the ringer claims.
      EXPECT_TRUE(ringer.OnTimer(id));
      // Only fade-timer steps are logged here; the drop at a start is logged by Start.
      if (id == kFadeTimer && mixer.percent != before)
        volume_at.emplace_back(Elapsed(), mixer.percent);
    });
  }
  FakeAudioPlayer& player(int account) { return *players.made[static_cast<std::size_t>(account)]; }
  FakeAudioPlayer& preview() { return *players.made[kMaxAccounts]; }

  ManualClock clock;
  // Declared after clock so the clock exists when the start is read. Likewise files, players,
  // mixer and scheduler are declared before the ringer that is built from them.
  std::int64_t start_ms = clock.MonotonicMs();
  // Lengths are in ms: two 30 s files and one of 4 s.
  FakeSoundFiles files{{"a.wav", 30'000}, {"b.wav", 30'000}, {"short.wav", 4'000}};
  FakePlayerFactory players{clock, files};
  FakeMixer mixer;
  TimerTable scheduler{clock};
  RingtoneRinger ringer{players.factory(), scheduler, mixer};
  std::vector<std::pair<int, std::int64_t>> ended;      // account, ms after the start
  std::vector<std::pair<std::int64_t, int>> volume_at;  // ms after the start, volume
};

// from, to and len are seconds, so PlayFrom 3 gives a seek to 3000 ms; feedin 1 is what makes the
// cases below fade.
AccountSettings Ringtone(const char* path, float from, float to, float len, int feedin = 0) {
  AccountSettings a;
  a.User = "u";
  a.AudioON = 1;
  a.Audio = path;
  a.PlayFrom = from;
  a.PlayTo = to;
  a.AudioLen = len;
  a.Feedin = feedin;
  return a;
}

struct RingCase {
  const char* name;
  AccountSettings first;                  // account 0, started at 0 ms
  std::optional<AccountSettings> second;  // account 1, started at second_at_ms
  std::int64_t second_at_ms;
  int result;                        // of the first start
  std::vector<std::int64_t> seeks;   // of account 0's player
  std::int64_t stopped_ms;           // when account 0's stop check ended it, -1: never
  std::int64_t stopped_at_position;  // where
  int volume_after_start;            // the volume right after the starts
  std::int64_t saved_reached_ms;     // when the fade reached the saved volume, -1: no fade
};

// Lets gtest print a case by its name alone.
void PrintTo(const RingCase& c, std::ostream* os) {
  *os << c.name;
}

class RingCases : public testing::TestWithParam<RingCase> {};

TEST_P(RingCases, PlaysTheRangeAndFades) {
  const RingCase& c = GetParam();
  RingerFixture f(40);
  EXPECT_EQ(f.Start(0, c.first), c.result);
  if (c.second) {
    f.Run(c.second_at_ms);
    EXPECT_EQ(f.Start(1, *c.second), 0);
  }
  EXPECT_EQ(f.mixer.percent, c.volume_after_start);
  // 40 s is long enough for the 30 s ringtones and every fade.
  f.Run(40'000);

  EXPECT_EQ(f.player(0).seeks, c.seeks);
  if (c.stopped_ms < 0) {
    EXPECT_TRUE(f.player(0).stopped_at_position.empty());
  } else {
    EXPECT_EQ(f.player(0).stopped_at_position, std::vector<std::int64_t>{c.stopped_at_position});
    ASSERT_FALSE(f.ended.empty());
    EXPECT_EQ(f.ended.front(), std::make_pair(0, c.stopped_ms));
    EXPECT_EQ(f.ended.size(), c.second ? 2u : 1u);
  }
  EXPECT_FALSE(f.player(0).open());
  EXPECT_FALSE(f.scheduler.IsTimerRunning(kRingtoneStopTimerBase));

  // The fade climbs one point per 250 ms and ends exactly at the volume before the first start.
  EXPECT_EQ(f.mixer.percent, 40);
  EXPECT_FALSE(f.ringer.IsFading());
  EXPECT_FALSE(f.scheduler.IsTimerRunning(kFadeTimer));
  if (c.saved_reached_ms < 0) {
    EXPECT_TRUE(f.mixer.sets.empty());
  } else {
    ASSERT_FALSE(f.volume_at.empty());
    EXPECT_EQ(f.volume_at.back(), std::make_pair(c.saved_reached_ms, 40));
    // From the last drop to 0 the volume rises one point every 250 ms.
    std::size_t from = f.volume_at.size() - 1;
    while (from > 0 && f.volume_at[from].second != 0) --from;
    // The search backs up to the last 0, because a second start drops the volume again; the climb
    // is checked from there.
    EXPECT_EQ(f.volume_at[from].second, 0);
    for (std::size_t i = from + 1; i < f.volume_at.size(); ++i) {
      EXPECT_EQ(f.volume_at[i].second, f.volume_at[i - 1].second + 1) << "step " << i;
      EXPECT_EQ(f.volume_at[i].first - f.volume_at[i - 1].first, 250) << "step " << i;
    }
  }
}

// from3to5on30s seeks to 3000 and is stopped 2000 ms later at 5000. A PlayTo past a 4 s file ends
// at 4000, and PlayTo 0 ends at the first check, 100 ms in. A fade from 40 climbs 40 points of 250
// ms each and reaches 40 at 10000. A second fade at 2000 restarts the climb and reaches 40 at
// 12000. A missing file returns -1 and seeks nothing, but still fades.
INSTANTIATE_TEST_SUITE_P(
    Ringer, RingCases,
    testing::Values(
        RingCase{
            "from3to5on30s", Ringtone("a.wav", 3, 5, 30), {}, 0, 0, {3000}, 2000, 5000, 40, -1},
        RingCase{
            "PlayToPastTheEnd", Ringtone("short.wav", 0, 60, 4), {}, 0, 0, {0}, 4000, 4000, 40, -1},
        RingCase{"PlayTo0StopsAtTheFirstCheck",
                 Ringtone("a.wav", 0, 0, 30),
                 {},
                 0,
                 0,
                 {0},
                 100,
                 100,
                 40,
                 -1},
        RingCase{
            "FadeFrom40", Ringtone("a.wav", 0, 30, 30, 1), {}, 0, 0, {0}, 30000, 30000, 0, 10000},
        RingCase{"TwoFadesInOneCycle",
                 Ringtone("a.wav", 0, 30, 30, 1),
                 Ringtone("b.wav", 0, 30, 30, 1),
                 0,
                 0,
                 {0},
                 30000,
                 30000,
                 0,
                 10000},
        RingCase{"SecondFadeMidway",
                 Ringtone("a.wav", 0, 30, 30, 1),
                 Ringtone("b.wav", 0, 30, 30, 1),
                 2000,
                 0,
                 {0},
                 30000,
                 30000,
                 0,
                 12000},
        RingCase{"MissingFileStillFades",
                 Ringtone("gone.wav", 0, 30, 30, 1),
                 {},
                 0,
                 -1,
                 {},
                 -1,
                 0,
                 0,
                 10000},
        RingCase{"AudioOn0",
                 [] {
                   // AudioON 0 with a fade asked for: nothing is opened, sought or faded.
                   AccountSettings a = Ringtone("a.wav", 0, 30, 30, 1);
                   a.AudioON = 0;
                   return a;
                 }(),
                 {},
                 0,
                 0,
                 {},
                 -1,
                 0,
                 40,
                 -1}),
    [](const testing::TestParamInfo<RingCase>& info) { return std::string(info.param.name); });

TEST(RingtoneRinger, AudioOn0OpensNothing) {
  RingerFixture f(40);
  AccountSettings a = Ringtone("a.wav", 0, 30, 30, 1);
  a.AudioON = 0;
  EXPECT_EQ(f.ringer.StartRingtone(0, a), 0);
  EXPECT_TRUE(f.player(0).opened.empty());
  EXPECT_EQ(f.mixer.set_attempts, 0);
  // kMaxAccounts is past the last account, so the start is refused with -1.
  EXPECT_EQ(f.ringer.StartRingtone(kMaxAccounts, Ringtone("a.wav", 0, 30, 30)), -1);
}

TEST(RingtoneRinger, RestoreVolumeEndsARunningFadeAtTheSavedVolume) {
  RingerFixture f(60);
  f.ringer.RestoreVolume();  // no fade: the volume is not touched
  EXPECT_EQ(f.mixer.set_attempts, 0);

  f.ringer.StartRingtone(0, Ringtone("a.wav", 0, 30, 30, 1));
  // 2000 ms at one point per 250 ms takes the volume from 0 to 8.
  f.Run(2000);
  EXPECT_EQ(f.mixer.percent, 8);
  f.ringer.RestoreVolume();
  EXPECT_EQ(f.mixer.percent, 60);
  EXPECT_FALSE(f.scheduler.IsTimerRunning(kFadeTimer));
  const int sets = f.mixer.set_attempts;
  f.Run(1000);
  EXPECT_EQ(f.mixer.set_attempts, sets);
  EXPECT_TRUE(f.player(0).playing());  // the ringtone itself goes on
}

TEST(RingtoneRinger, DestroyingTheRingerMidFadeRestoresTheVolume) {
  ManualClock clock;
  FakeSoundFiles files{{"a.wav", 30'000}};
  FakePlayerFactory players{clock, files};
  FakeMixer mixer(70);
  TimerTable scheduler{clock};
  {
    RingtoneRinger ringer{players.factory(), scheduler, mixer};
    ringer.StartRingtone(0, Ringtone("a.wav", 0, 30, 30, 1));
    EXPECT_EQ(mixer.percent, 0);
  }
  // Ending the ringer mid-fade puts back the 70 that was saved at the start.
  EXPECT_EQ(mixer.percent, 70);
}

TEST(RingtoneRinger, AMixerThatGoesAwayEndsTheFadeAndTheSavedVolumeIsTried) {
  struct Case {
    const char* name;
    int failing_sets;  // after 1 s of fading
    int expected_volume;
  };
  for (const Case& c : {Case{"back at once", 1, 50}, Case{"gone for good", 1000, 4}}) {
    SCOPED_TRACE(c.name);
    RingerFixture f(50);
    f.ringer.StartRingtone(0, Ringtone("a.wav", 0, 30, 30, 1));
    f.Run(1000);
    // By 1000 ms the fade has reached 4, and the next set fails. With one failure the saved 50 is
    // set afterwards; with every set failing, the volume stays at 4.
    f.mixer.failing_sets = c.failing_sets;
    f.Run(250);
    EXPECT_FALSE(f.ringer.IsFading());
    EXPECT_FALSE(f.scheduler.IsTimerRunning(kFadeTimer));
    EXPECT_EQ(f.mixer.percent, c.expected_volume);
    const int attempts = f.mixer.set_attempts;
    f.Run(5000);
    EXPECT_EQ(f.mixer.set_attempts, attempts);  // no more tries every 250 ms
  }
}

TEST(RingtoneRinger, WithoutAReadableVolumeThereIsNoFade) {
  RingerFixture f(50);
  f.mixer.available = false;
  EXPECT_EQ(f.ringer.StartRingtone(0, Ringtone("a.wav", 0, 30, 30, 1)), 0);
  f.mixer.available = true;  // a mixer showing up later must not be set to a stale target
  f.Run(3000);
  EXPECT_EQ(f.mixer.set_attempts, 0);
  EXPECT_TRUE(f.player(0).playing());
}

TEST(RingtoneRinger, StopAllSilencesEveryAccountButNotThePreview) {
  RingerFixture f(50);
  f.Start(0, Ringtone("a.wav", 0, 30, 30));
  f.Start(5, Ringtone("b.wav", 0, 30, 30));
  // The preview player is the ninth one made, after the eight accounts.
  ASSERT_TRUE(f.ringer.StartPreview("a.wav", 0));
  f.Run(500);
  f.ringer.StopAll();
  for (int n : {0, 5}) {
    EXPECT_FALSE(f.player(n).open()) << n;
    EXPECT_FALSE(f.ringer.IsPlaying(n)) << n;
    EXPECT_FALSE(f.scheduler.IsTimerRunning(kRingtoneStopTimerBase + n)) << n;
  }
  EXPECT_TRUE(f.ended.empty());  // the tray click clears the exclusive owner itself
  EXPECT_TRUE(f.preview().playing());
}

TEST(RingtoneRinger, ARestartedRingtoneReleasesItsExclusiveMark) {
  RingerFixture f(50);
  f.Start(2, Ringtone("a.wav", 0, 30, 30));
  f.Run(300);
  EXPECT_EQ(f.ringer.StartRingtone(2, Ringtone("b.wav", 1, 30, 30)), 0);
  // The restart reports the end of the earlier ringtone at 300 ms, then opens b.wav from PlayFrom
  // 1, a seek to 1000 ms.
  EXPECT_EQ(f.ended, (std::vector<std::pair<int, std::int64_t>>{{2, 300}}));
  EXPECT_EQ(f.player(2).opened, (std::vector<std::string>{"a.wav", "b.wav"}));
  EXPECT_EQ(f.player(2).seeks, (std::vector<std::int64_t>{0, 1000}));
}

// Returns the range the test sets and keeps every position text shown.
class FakePreviewHost final : public PreviewHost {
 public:
  Range range;
  std::vector<std::string> shown;
  Range PreviewRange() override { return range; }
  void ShowPreviewPosition(const std::string& text) override { shown.push_back(text); }
};

TEST(RingtoneRinger, PreviewShowsThePositionAndStopsOnlyPastTheEnd) {
  RingerFixture f(50);
  FakePreviewHost host;
  host.range = {3.5f, 30};
  f.ringer.set_preview_host(&host);
  // Starts at 3 s with the range ending at 3.5 s, so each tick shows a position 0.1 s further on.
  ASSERT_TRUE(f.ringer.StartPreview("a.wav", 3));
  f.Run(1000);
  // At 3.5 exactly the preview goes on; it ends at the first tick past it.
  EXPECT_EQ(host.shown,
            (std::vector<std::string>{"  3.1", "  3.2", "  3.3", "  3.4", "  3.5", "  3.6"}));
  EXPECT_FALSE(f.ringer.IsPreviewing());
  EXPECT_FALSE(f.preview().open());
  EXPECT_FALSE(f.scheduler.IsTimerRunning(kPreviewTimer));
  EXPECT_TRUE(f.mixer.sets.empty());  // the preview never fades

  EXPECT_FALSE(f.ringer.StartPreview("gone.wav", 0));
  EXPECT_FALSE(f.scheduler.IsTimerRunning(kPreviewTimer));
  // Positions are written five characters wide with one decimal.
  EXPECT_EQ(FormatPreviewPosition(123.4f), "123.4");
  EXPECT_EQ(FormatPreviewPosition(12.5f), " 12.5");
}

TEST(RingtoneRinger, StopPreviewAndMeasureLength) {
  RingerFixture f(50);
  ASSERT_TRUE(f.ringer.StartPreview("a.wav", 0));
  f.ringer.StopPreview();
  EXPECT_FALSE(f.preview().open());
  EXPECT_FALSE(f.scheduler.IsTimerRunning(kPreviewTimer));

  f.files["song.mp3"] = 12'500;
  // 12,500 ms reads as 12.5 s, and the measurement leaves the preview player closed.
  EXPECT_EQ(f.ringer.MeasureLength("song.mp3"), 12.5f);
  EXPECT_FALSE(f.preview().open());
  EXPECT_EQ(f.ringer.MeasureLength("gone.mp3"), std::nullopt);
  // kCheckTimer is not a timer the ringer claims.
  EXPECT_FALSE(f.ringer.OnTimer(kCheckTimer));
}

}  // namespace
}  // namespace kitemail
