/*
 * Drives MailChecker through whole check cycles with fake checks, ringer, tray and board, plus a
 * manual clock. Timers fire only when a test advances the clock and calls RunDueTimers. Each
 * user's reply is a triple: a first entry of -1 makes that account's status -1, and the third
 * entry marks its mail as fresh. Statuses read -1 for an error, 0 for nothing waiting and 1 for
 * mail waiting. ringer.started records the account indices whose ringtones were started.
 */
#include <gtest/gtest.h>

#include "app/mail_checker.h"
#include "app/timer_ids.h"
#include "app/timer_table.h"
#include "stub/cp932_text.h"
#include "stub/fake_ports.h"
#include "stub/manual_clock.h"

namespace kitemail {
namespace {

using test::CheckReply;

class CheckCycleTest : public ::testing::Test {
 protected:
  // The board is not passed in; a test attaches it later with ChooseBoard.
  CheckCycleTest() : checker(timers, runner, ringer, tray) {}

  // Hands every due timer to the checker in turn until TakeDue reports none.
  void RunDueTimers() {
    while (const auto id = timers.TakeDue()) checker.OnTimer(*id);
  }

  // Adds an account complete enough to be contacted and returns a reference into the settings, so
  // a test can spoil one field. The reference is valid only until the next push_back.
  AccountSettings& Add(std::string user, int type = kServTypePop3, std::string audio = "ring.wav") {
    AccountSettings a;
    a.User = std::move(user);
    a.Server = "pop.example.jp";
    a.Passwd = "secret";
    a.ServType = type;
    a.Audio = std::move(audio);
    a.ReplayAudio = 1;
    checker.settings().accounts.push_back(a);
    return checker.settings().accounts.back();
  }

  std::vector<int> Stati() const {
    return {checker.mail_stati().begin(), checker.mail_stati().end()};
  }

  test::ManualClock clock;
  TimerTable timers{clock};
  test::FakeChecks checks;
  test::InlineCycleRunner runner{checks};
  test::FakeRinger ringer;
  test::FakeTray tray;
  test::FakeBoard board;
  MailChecker checker;
};

TEST_F(CheckCycleTest, NoAccounts) {
  // Notify is turned off first, so the assertion below can show that StartUp does not rewrite it.
  checker.settings().options.Notify = 0;
  checker.StartUp();
  EXPECT_TRUE(checks.calls.empty());
  EXPECT_EQ(checker.board_text().substr(0, 6), "dd00dd");
  EXPECT_EQ(checker.BoardPosition(), 1) << "the first board invites the user to add an account";
  EXPECT_EQ(checker.settings().options.Notify, 0) << "the saved choice stays";
  clock.AdvanceMs(kTrayAnimationPeriodMs);
  RunDueTimers();
  EXPECT_TRUE(tray.icons.empty()) << "the tray keeps its start icon";
}

TEST_F(CheckCycleTest, StatusPerAccount) {
  Add("nopass").Passwd = "";
  Add("noserver").Server = "";
  Add("unknown").ServType = 7;
  Add("failing");
  Add("empty");
  Add("web", kServTypeHttpMail);
  Add("apop", kServTypeApop);
  checks.replies["failing"] = {-1, 0, 0};
  checks.replies["web"] = {0, 2, 1};
  checks.replies["apop"] = {0, 3, 1};

  checker.RunCheckCycle();
  // nopass and noserver become -1 without a call, and unknown type 7 stays 0. failing is -1. empty
  // has no reply set and shows 0. web and apop report fresh mail, so both are 1.
  EXPECT_EQ(Stati(), (std::vector<int>{-1, -1, 0, -1, 0, 1, 1}));
  EXPECT_EQ(checks.calls,
            (std::vector<std::string>{"pop3:failing", "pop3:empty", "http:web", "pop3:apop"}))
      << "no traffic for accounts without password or server, or of unknown type";
  // Only the two accounts with fresh mail, at indices 5 and 6, ring. The APOP account is checked
  // through the pop3 call.
  EXPECT_EQ(ringer.started, (std::vector<int>{5, 6}));
}

TEST_F(CheckCycleTest, ErrorAndMailShowTheErrorIconAndListOnlyTheMail) {
  Add("bad");
  Add("good");
  checks.replies["bad"] = {-1, 0, 0};
  checks.replies["good"] = {0, 1, 1};
  checker.StartUp();
  // Three animation periods pass, yet the tray has received only the error icon, once.
  for (int i = 0; i < 3; ++i) {
    clock.AdvanceMs(kTrayAnimationPeriodMs);
    RunDueTimers();
  }
  EXPECT_EQ(tray.icons, std::vector<int>{kErrorIcon});
  EXPECT_EQ(checker.board_text(),
            "0000aagood@pop.example.jp\na020a0" + test::Sjis("にメールが届いています"));
}

TEST_F(CheckCycleTest, AcknowledgedMailStaysQuietUntilFreshMailUnlessReplayIsOff) {
  Add("once");  // ReplayAudio 1
  Add("every").ReplayAudio = 0;
  checks.replies["once"] = {0, 2, 1};
  checks.replies["every"] = {0, 2, 1};
  checker.RunCheckCycle();
  EXPECT_EQ(Stati(), (std::vector<int>{1, 1}));
  EXPECT_EQ(ringer.started, (std::vector<int>{0, 1}));

  checker.OnTrayDoubleClick();  // the user goes to read the mail
  // After the double-click the counts stay at 2 and nothing is fresh. The ReplayAudio 1 account
  // drops to 0, while the ReplayAudio 0 account stays 1.
  checks.replies["once"] = {0, 2, 0};
  checks.replies["every"] = {0, 2, 0};
  ringer.started.clear();
  checker.RunCheckCycle();
  EXPECT_EQ(Stati(), (std::vector<int>{0, 1}));
  EXPECT_EQ(ringer.started, std::vector<int>{1}) << "ReplayAudio 0 rings at every cycle";

  // A higher count that is marked fresh again.
  checks.replies["once"] = {0, 3, 1};
  checker.RunCheckCycle();
  EXPECT_EQ(Stati()[0], 1) << "fresh mail rings again";
}

TEST_F(CheckCycleTest, ExclusiveRingtones) {
  struct Case {
    const char* why;
    std::vector<std::string> audio;
    int no_duplic;
    std::map<int, int> start_results;
    std::vector<int> started;
    // exclusive_owner() is one more than the owning account's index, or 0 when no account owns the
    // ringer. So 2 in the failed-start case means the second account took ownership.
    int owner;
  };
  const Case cases[] = {
      {"two MIDI files: only the first rings", {"a.MID", "b.mid"}, 0, {}, {0}, 1},
      {"c.midi is no MIDI file", {"a.mid", "c.midi"}, 0, {}, {0, 1}, 1},
      {"NoDuplic: any file is exclusive", {"a.wav", "b.mp3"}, 1, {}, {0}, 1},
      {"a failed start takes no ownership", {"a.mid", "b.mid"}, 0, {{0, -1}}, {0, 1}, 2},
      {"plain files ring side by side", {"a.wav", "b.wav"}, 0, {}, {0, 1}, 0},
  };
  for (const Case& c : cases) {
    // Each case gets its own checks, runner and ringer; the fixture's timers and tray are shared.
    test::FakeChecks case_checks;
    test::InlineCycleRunner case_runner(case_checks);
    test::FakeRinger case_ringer;
    case_ringer.results = c.start_results;
    MailChecker engine(timers, case_runner, case_ringer, tray);
    engine.settings().options.NoDuplic = c.no_duplic;
    for (std::size_t i = 0; i < c.audio.size(); ++i) {
      AccountSettings a;
      a.User = "u" + std::to_string(i);
      a.Server = "s";
      a.Passwd = "p";
      a.Audio = c.audio[i];
      engine.settings().accounts.push_back(a);
      // Every account reports fresh mail, so each would ring unless exclusivity blocks it.
      case_checks.replies[a.User] = {0, 1, 1};
    }
    engine.RunCheckCycle();
    EXPECT_EQ(case_ringer.started, c.started) << c.why;
    EXPECT_EQ(engine.exclusive_owner(), c.owner) << c.why;
  }
}

TEST_F(CheckCycleTest, ExclusiveOwnerWithItsRingtoneOffBlocksUntilTheTrayIsClicked) {
  checker.settings().options.NoDuplic = 1;
  Add("silent").AudioON = 0;  // its start returns 0 without playing
  Add("loud");
  checks.replies["silent"] = {0, 1, 1};
  checks.replies["loud"] = {0, 1, 1};
  checker.RunCheckCycle();
  // Owner 1 is account 0, the silent one, whose start succeeded and so blocks the loud account.
  EXPECT_EQ(checker.exclusive_owner(), 1);
  EXPECT_EQ(ringer.started, std::vector<int>{0});

  checker.RunCheckCycle();
  EXPECT_EQ(ringer.started, std::vector<int>{0}) << "still owned in later cycles";

  // End(1) ends account 1's ringtone, not the owner's.
  ringer.End(1);
  EXPECT_EQ(checker.exclusive_owner(), 1) << "only the owner's end clears it";
  checker.OnTrayClick();
  EXPECT_EQ(ringer.stop_alls, 1) << "a click silences every ringtone";
  checker.RunCheckCycle();
  // The next cycle starts account 0 again, and account 1 is still not started.
  EXPECT_EQ(ringer.started, (std::vector<int>{0, 0}));
  ringer.End(0);
  EXPECT_EQ(checker.exclusive_owner(), 0) << "the owner's own end releases it";
}

TEST_F(CheckCycleTest, AutoBoardShowsFreshMailOnlyOnAHiddenBoard) {
  Add("taro");
  checks.replies["taro"] = {0, 1, 1};
  checker.settings().options.AutoBoard = 1;
  checker.RunCheckCycle();
  EXPECT_TRUE(board.shown.empty()) << "no board chosen";

  checker.ChooseBoard(&board);
  checker.RunCheckCycle();
  ASSERT_EQ(board.shown.size(), 1u);
  EXPECT_EQ(board.shown[0].text, checker.board_text());
  // on_top follows options.TopMost, which is not set here; the hover test shows it passed through
  // as 1.
  EXPECT_EQ(board.shown[0].on_top, 0);
  EXPECT_EQ(board.shown[0].show_ms, 500u);
  EXPECT_EQ(board.shown[0].stay_ms, 3000u);
  EXPECT_EQ(board.shown[0].hide_ms, 500u);

  // The board reports itself busy, so the cycle must not show it again.
  board.state = Board::kWaiting;
  checker.RunCheckCycle();
  EXPECT_EQ(board.shown.size(), 1u) << "a showing board is not shown again";

  board.state = Board::kHidden;
  checks.replies["taro"] = {0, 1, 0};
  checker.RunCheckCycle();
  EXPECT_EQ(board.shown.size(), 1u) << "waiting mail that is not fresh shows nothing";
}

TEST_F(CheckCycleTest, CheckTimerDoesNothingWhileTheSettingsAreOpen) {
  Add("taro");
  checker.StartUp();
  ASSERT_EQ(checks.calls.size(), 1u) << "the first cycle runs at start-up";
  // With no Interval set, the check timer runs every 3 minutes.
  EXPECT_EQ(timers.PeriodMs(kCheckTimer), 3 * 60000);

  // Interval is changed without ApplySettings, yet the next check tick both runs a cycle and
  // re-arms the timer at 5 minutes.
  checker.settings().options.Interval = 5;
  clock.AdvanceMs(3 * 60000);
  RunDueTimers();
  EXPECT_EQ(checks.calls.size(), 2u);
  EXPECT_EQ(timers.PeriodMs(kCheckTimer), 5 * 60000) << "restarted with the new Interval";

  // While the settings are open, a due check tick runs no cycle and leaves the period as it was.
  checker.OpenSettings();
  clock.AdvanceMs(5 * 60000);
  RunDueTimers();
  EXPECT_EQ(checks.calls.size(), 2u);
  EXPECT_EQ(timers.PeriodMs(kCheckTimer), 5 * 60000);

  checker.settings().options.Interval = 1;
  // Apply closes the settings and re-arms the check timer from the new Interval at once.
  checker.ApplySettings();
  EXPECT_FALSE(checker.settings_open());
  EXPECT_EQ(timers.PeriodMs(kCheckTimer), 60000);
  clock.AdvanceMs(60000);
  RunDueTimers();
  EXPECT_EQ(checks.calls.size(), 3u);
}

TEST_F(CheckCycleTest, ApplyShowsTheIdleIconAndLetsTheNextTickShowTheTruthAgain) {
  Add("bad");
  checks.replies["bad"] = {-1, 0, 0};
  checker.StartUp();
  clock.AdvanceMs(kTrayAnimationPeriodMs);
  RunDueTimers();
  checker.OpenSettings();
  checker.ApplySettings();
  clock.AdvanceMs(kTrayAnimationPeriodMs);
  RunDueTimers();
  // The first error icon comes from the first tick and the idle icon from ApplySettings. The
  // second error icon comes from the next tick, which restores the real state.
  EXPECT_EQ(tray.icons, (std::vector<int>{kErrorIcon, kIdleIcon, kErrorIcon}));
}

TEST_F(CheckCycleTest, BoardComesUpWhenThePointerRestsOnTheIcon) {
  Add("taro");
  checker.ChooseBoard(&board);
  checker.settings().options.TopMost = 1;
  // Builds the board text directly, since no cycle runs in this test.
  checker.BuildBoardText();

  // The board shows only if the tray's cursor is still where the last mouse move put it. Here both
  // are at (100, 5).
  tray.cursor = {100, 5};
  checker.OnTrayMouseMove(tray.cursor);
  clock.AdvanceMs(kHoverDelayMs);
  RunDueTimers();
  ASSERT_EQ(board.shown.size(), 1u);
  EXPECT_EQ(board.shown[0].on_top, 1);
  EXPECT_FALSE(timers.IsTimerRunning(kHoverTimer)) << "one-shot";

  checker.OnTrayMouseMove({101, 5});
  tray.cursor = {140, 5};  // the pointer moved on
  clock.AdvanceMs(kHoverDelayMs);
  RunDueTimers();
  EXPECT_EQ(board.shown.size(), 1u);

  checker.OpenSettings();
  checker.OnTrayMouseMove({150, 5});
  EXPECT_FALSE(timers.IsTimerRunning(kHoverTimer)) << "no hover while the settings are open";
}

TEST_F(CheckCycleTest, ACycleAppliesItsSnapshotWhenItsChecksEndAndNeverOverlaps) {
  Add("taro");
  Add("hanako");
  checks.replies["taro"] = {0, 2, 1};
  checks.replies["hanako"] = {0, 1, 1};
  // With hold set, the runner keeps the cycle unfinished until Release is called.
  runner.hold = true;
  checker.StartUp();
  EXPECT_TRUE(checker.cycle_running());
  EXPECT_FALSE(timers.IsTimerRunning(kCheckTimer)) << "the check timer starts after the cycle";
  EXPECT_FALSE(checker.RunCheckCycle()) << "one cycle at a time";

  // The settings window changes the list while the checks talk to their servers.
  checker.settings().accounts[1].User = "jiro";
  // The list now has three accounts, and account 1 is a different mailbox.
  checker.settings().accounts.push_back(checker.settings().accounts[0]);
  runner.Release();
  EXPECT_FALSE(checker.cycle_running());
  // Outcomes land by position, and only on unchanged mailboxes. Index 0 is still taro and gets 1.
  // Index 1 is now jiro and index 2 was not in the snapshot, so both stay 0.
  EXPECT_EQ(Stati(), (std::vector<int>{1, 0, 0})) << "outcomes only for the same mailboxes";
  EXPECT_EQ(ringer.started, std::vector<int>{0});
  EXPECT_EQ(checks.calls.size(), 2u);
  EXPECT_EQ(timers.PeriodMs(kCheckTimer), 3 * 60000);
}

TEST_F(CheckCycleTest, AStoppedCycleChangesNothing) {
  Add("taro");
  checks.replies["taro"] = {0, 1, 1};
  checker.RunCheckCycle();
  ASSERT_EQ(Stati(), std::vector<int>{1});

  struct StoppingChecks : MailboxChecks {
    // Every check ends as Stopped.
    CheckOutcome Check(int, const AccountSettings&) override { return CheckOutcome::Stopped(); }
  } stopping;
  test::InlineCycleRunner stopped_runner(stopping);
  MailChecker engine(timers, stopped_runner, ringer, tray);
  // The new engine starts with status 0 for the account, and the stopped cycle leaves it there.
  engine.settings() = checker.settings();
  engine.RunCheckCycle();
  EXPECT_EQ(std::vector<int>(engine.mail_stati().begin(), engine.mail_stati().end()),
            std::vector<int>{0})
      << "not an error: the status it had";
}

TEST_F(CheckCycleTest, TheTrayAnimatesOnlyWhileMailWaits) {
  Add("taro");
  checks.replies["taro"] = {0, 1, 1};
  checker.StartUp();
  EXPECT_EQ(tray.icons, std::vector<int>{0}) << "the first frame at once";
  EXPECT_TRUE(timers.IsTimerRunning(kTrayAnimationTimer));
  clock.AdvanceMs(2 * kTrayAnimationPeriodMs);
  RunDueTimers();
  EXPECT_EQ(tray.icons, (std::vector<int>{0, 1}));

  checker.OnTrayDoubleClick();
  EXPECT_EQ(tray.icons.back(), kIdleIcon);
  EXPECT_FALSE(timers.IsTimerRunning(kTrayAnimationTimer)) << "idle: no wake-ups";
  // The next check tick, three minutes on, fails. It shows the error icon and leaves the animation
  // timer off.
  checks.replies["taro"] = {-1, 0, 0};
  clock.AdvanceMs(3 * 60000);
  RunDueTimers();
  EXPECT_EQ(tray.icons.back(), kErrorIcon);
  EXPECT_FALSE(timers.IsTimerRunning(kTrayAnimationTimer));
}

}  // namespace
}  // namespace kitemail
