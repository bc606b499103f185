// Identifiers and periods of the main object's timers.
#pragma once

namespace kitemail {

constexpr int kCheckTimer = 1;             // one check cycle every Interval minutes
constexpr int kTrayAnimationTimer = 2;     // 300 ms
constexpr int kRingtoneStopTimerBase = 3;  // 3 + account number, 100 ms
constexpr int kPreviewTimer = 21;          // ringtone preview position, 100 ms
constexpr int kHoverTimer = 30;            // board on hover, 1000 ms, one-shot
constexpr int kFadeTimer = 40;             // volume fade-in step, 250 ms

constexpr int kTrayAnimationPeriodMs = 300;
constexpr int kHoverDelayMs = 1000;

}  // namespace kitemail
