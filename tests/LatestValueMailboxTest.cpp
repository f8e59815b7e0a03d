/*
 * Tests a one-slot handoff between a writer and a reader: publish overwrites whatever waits,
 * takeLatest reports whether something arrived since the last take and makes it current, and
 * current returns the value last taken, a default one before any take. One test steps through that
 * order on a single thread; the other publishes a counting run while a reader thread takes,
 * checking that each taken value is whole and never older than the one before it.
 */
#include "modules/LatestValueMailbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
// Kept so that tripled is number × 3; a value mixing two publishes breaks that.
struct Pair
{
    int number = 0;
    int tripled = 0;
};
} // namespace

TEST (LatestValueMailbox, ReaderSeesTheNewestValueOnce)
{
    LatestValueMailbox<Pair> mailbox;
    EXPECT_FALSE (mailbox.takeLatest());
    EXPECT_EQ (mailbox.current().number, 0) << "a default value before anything is published";

    mailbox.publish ({ 1, 3 });
    mailbox.publish ({ 2, 6 });
    EXPECT_TRUE (mailbox.takeLatest());
    EXPECT_EQ (mailbox.current().number, 2) << "only the latest counts";
    EXPECT_FALSE (mailbox.takeLatest());
    EXPECT_EQ (mailbox.current().number, 2);

    mailbox.publish ({ 3, 9 });
    EXPECT_TRUE (mailbox.takeLatest());
    EXPECT_EQ (mailbox.current().number, 3);
}

TEST (LatestValueMailbox, ReaderNeverSeesAHalfWrittenValue)
{
    LatestValueMailbox<Pair> mailbox;
    constexpr int count = 100000;
    std::atomic<bool> done { false };
    std::atomic<int> taken { 0 };
    int torn = 0, backwards = 0;

    std::thread reader ([&]
    {
        int last = 0;
        while (! done.load())
        {
            if (! mailbox.takeLatest())
                continue;
            ++taken;
            const auto& value = mailbox.current();
            torn += value.tripled != value.number * 3 ? 1 : 0;
            backwards += value.number < last ? 1 : 0;
            last = value.number;
        }
    });

    // Publish until the reader has taken plenty, however late its thread starts.
    int last = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    // At least count publishes, then more until the reader has taken 100 or ten seconds pass.
    while (last < count || (taken.load() < 100 && std::chrono::steady_clock::now() < deadline))
    {
        ++last;
        mailbox.publish ({ last, last * 3 });
    }
    done = true;
    reader.join();

    EXPECT_EQ (torn, 0);
    EXPECT_EQ (backwards, 0);
    EXPECT_GE (taken.load(), 100);
    mailbox.takeLatest();
    EXPECT_EQ (mailbox.current().number, last) << "the last value is never lost";
}
