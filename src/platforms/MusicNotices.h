#pragma once
// Notices of the music devices (a sequence that reached its end, ...) on their way to the
// main loop. Any thread may post one; the message pump delivers them to the window
// procedure as MusicNotify messages, in posting order.

#include <cstdint>

// Notification flags of a notice.
inline constexpr int32_t MCI_NOTIFY_SUCCESSFUL = 1;
inline constexpr int32_t MCI_NOTIFY_SUPERSEDED = 2;
inline constexpr int32_t MCI_NOTIFY_ABORTED = 4;
inline constexpr int32_t MCI_NOTIFY_FAILURE = 8;

void postMusicNotice(int32_t flags, int32_t deviceId);
// The oldest notice not yet taken; false when there is none.
bool takeMusicNotice(int32_t& flags, int32_t& deviceId);
