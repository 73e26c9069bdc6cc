#include <gtest/gtest.h>

#include "engine/platform/Log.h"

using engine::Debug;
using engine::LogCapture;
using engine::LogLevel;

TEST(Log, CaptureRecordsLevelsInOrderAndNests) {
    LogCapture outer;
    Debug::Log("one");
    {
        LogCapture inner;
        Debug::LogWarning("two");
        EXPECT_EQ(inner.entries().size(), 1u);
    }
    Debug::LogError("three");
    ASSERT_EQ(outer.entries().size(), 3u);
    EXPECT_EQ(outer.entries()[1].level, LogLevel::Warning);
    EXPECT_EQ(outer.entries()[1].message, "two");
    EXPECT_EQ(outer.Count(LogLevel::Error), 1);
    EXPECT_TRUE(outer.Contains(LogLevel::Error, "thr"));
    EXPECT_FALSE(outer.Contains(LogLevel::Log, "three"));
}
