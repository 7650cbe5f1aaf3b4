// Music notices posted from other threads reach the window procedure through the message
// pump, each once and in posting order per thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platforms/MessagePump.h"
#include "platforms/MusicNotices.h"

namespace {

TEST(MusicNotices, PostedFromOtherThreadsArriveOnceInOrder)
{
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int32_t i = 0; i < 250; ++i)
                postMusicNotice(MCI_NOTIFY_SUCCESSFUL, t * 1000 + i);
        });
    for (std::thread& thread : threads)
        thread.join();

    std::vector<std::vector<int32_t>> seen(4);
    setWindowProcedure([&](const WindowMessage& message) {
        // A window an earlier test of the process opened may still have events pending.
        if (message.type != WindowMessageType::MusicNotify)
            return false;
        EXPECT_EQ(message.notifyFlags, MCI_NOTIFY_SUCCESSFUL);
        seen[static_cast<std::size_t>(message.deviceId / 1000)].push_back(message.deviceId % 1000);
        return true;
    });
    EXPECT_TRUE(pumpMessages());
    setWindowProcedure({});
    for (const std::vector<int32_t>& ids : seen) {
        ASSERT_EQ(ids.size(), 250u);
        for (int32_t i = 0; i < 250; ++i)
            EXPECT_EQ(ids[static_cast<std::size_t>(i)], i);
    }
    int32_t flags = 0, id = 0;
    EXPECT_FALSE(takeMusicNotice(flags, id));
}

} // namespace
