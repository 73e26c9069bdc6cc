/*
 * Checks a rectangle stored as a corner and a size: its edges, containment, overlap and edits,
 * including rectangles of negative size.
 */
#include <gtest/gtest.h>

#include "engine/math/Rect.h"

namespace engine {
namespace {

TEST(Rect, EdgesCentreAndContainment) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMin(), 10);
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.yMin(), 20);
    EXPECT_EQ(r.yMax(), 60);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(r.size(), Vector2(30, 40));
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The low edges belong to the rectangle and the high edges do not, so neighbours never share a
    // point.
    const Case cases[] = {{{10, 20}, true}, {{39.9f, 59.9f}, true}, {{40, 30}, false}, {{25, 60}, false}, {{9.9f, 30}, false}};
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    // Covers the same area as r, written from the opposite corner; it contains nothing unless
    // inversion is allowed.
    Rect inverted(40, 60, -30, -40);
    EXPECT_FALSE(inverted.Contains(Vector2(25, 40)));
    EXPECT_TRUE(inverted.Contains(Vector2(25, 40), true));
}

TEST(Rect, OverlapsAndEdits) {
    Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_FALSE(a.Overlaps(Rect(10, 0, 5, 5)));  // touching edges only
    EXPECT_FALSE(a.Overlaps(Rect(15, 5, -10, 2)));
    EXPECT_TRUE(a.Overlaps(Rect(15, 5, -10, 2), true));
    // Moving one edge keeps the opposite one: xMax stays 10, so the width shrinks to 8.
    a.SetXMin(2);
    EXPECT_EQ(a, Rect(2, 0, 8, 10));
    a.SetYMax(4);
    EXPECT_EQ(a, Rect(2, 0, 8, 4));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 3, 5), Rect(1, 2, 2, 3));
}

}  // namespace
}  // namespace engine
