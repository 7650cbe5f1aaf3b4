/*
 * Keeps a mutex-guarded first-in, first-out queue of (flags, device id) pairs in a function-local
 * static, so any thread can post and a consumer takes them back in posting order.
 */
#include "platforms/MusicNotices.h"

#include <deque>
#include <mutex>
#include <utility>

namespace {

struct Notices {
    std::mutex lock;
    std::deque<std::pair<int32_t, int32_t>> queue;
};

Notices& notices()
{
    // Built on the first call, and C++ makes that first initialization thread-safe.
    static Notices state;
    return state;
}

} // namespace

void postMusicNotice(int32_t flags, int32_t deviceId)
{
    Notices& n = notices();
    const std::lock_guard<std::mutex> guard(n.lock);
    n.queue.emplace_back(flags, deviceId);
}

bool takeMusicNotice(int32_t& flags, int32_t& deviceId)
{
    Notices& n = notices();
    const std::lock_guard<std::mutex> guard(n.lock);
    if (n.queue.empty())
        return false;
    flags = n.queue.front().first;
    deviceId = n.queue.front().second;
    n.queue.pop_front();
    return true;
}
