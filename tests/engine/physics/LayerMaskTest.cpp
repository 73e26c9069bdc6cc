#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

TEST(LayerMaskTest, BuiltInNamesAndContentNames) {
    LogCapture log;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");

    ASSERT_TRUE(LayerMask::SetLayerName(12, "Cover"));
    EXPECT_EQ(LayerMask::NameToLayer("Cover"), 12);
    EXPECT_EQ(LayerMask::LayerToName(12), "Cover");
    EXPECT_EQ(LayerMask::GetMask("Default", "Cover", "Unknown").value, (1u << 0) | (1u << 12));
    EXPECT_FALSE(LayerMask::SetLayerName(13, "Cover"));  // taken
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    LayerMask::SetLayerName(12, "");
    EXPECT_EQ(LayerMask::NameToLayer("Cover"), -1);
}

TEST(LayerMaskTest, InvertedMaskIsAnIgnoreList) {
    const LayerMask ignore = LayerMask::GetMask("Water", "UI");
    const LayerMask test = ~ignore;
    EXPECT_FALSE(test.Contains(4));
    EXPECT_FALSE(test.Contains(5));
    EXPECT_TRUE(test.Contains(0));
    EXPECT_TRUE(test.Contains(31));
    EXPECT_FALSE(test.Contains(32));
    EXPECT_FALSE(test.Contains(-1));
}

}  // namespace
}  // namespace engine
