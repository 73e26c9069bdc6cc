#pragma once
// A bounding-volume tree over world boxes, for ray queries against colliders
// that do not move often. Built whole when the set of boxes changes, refitted
// in place when boxes only move. Rays walk it front to back and stop at the
// best distance found so far. Building allocates; casting does not.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class AabbTree {
public:
    // Replaces the boxes; `id` is handed back to the visitor of a cast.
    void Clear();
    void Add(int id, Vector3 min, Vector3 max);
    void Build();

    int size() const { return static_cast<int>(items_.size()); }
    int IdAt(int slot) const { return items_[static_cast<std::size_t>(slot)].id; }
    // A box moved: give it its new bounds, then Refit() once for all.
    void SetBox(int slot, Vector3 min, Vector3 max);
    void Refit();

    // Calls `visit(id)` for every box the segment origin + t * dir, 0 <= t <=
    // limit, passes through, nearer boxes first as far as the tree can tell.
    // `visit` returns the new limit: the distance beyond which nothing more is
    // wanted (pass the old one back to see everything).
    template <class Visit>
    void Cast(Vector3 origin, Vector3 dir, float limit, Visit&& visit) const;

    static constexpr int kMaxDepth = 64;

private:
    // lo x y z, then hi x y z.
    struct Box {
        float v[6];
    };
    struct Item {
        Box box;
        int id;
    };
    // Internal nodes have count 0; their first child follows them, the second
    // is at `index`. Leaves hold items [index, index + count).
    struct Node {
        Box box;
        std::int32_t index;
        std::int32_t count;
    };
    struct Ray {
        float o[3];
        float inv[3];
        int near[3];  // which bound of each axis the ray meets first
        int far[3];
    };

    static void Merge(Box& into, const Box& b);
    static float Centre(const Box& b, int axis);
    static float Area(const Box& b);
    int BuildNode(int begin, int end, int depth);
    void RefitNode(int node);
    // Entry distance of the ray into `b` within [0, limit]; false when it misses.
    static bool Enter(const Ray& r, const Box& b, float limit, float& t);

    std::vector<Item> items_;
    std::vector<Node> nodes_;
};

inline bool AabbTree::Enter(const Ray& r, const Box& b, float limit, float& t) {
    const float nx = (b.v[r.near[0]] - r.o[0]) * r.inv[0], fx = (b.v[r.far[0]] - r.o[0]) * r.inv[0];
    const float ny = (b.v[r.near[1]] - r.o[1]) * r.inv[1], fy = (b.v[r.far[1]] - r.o[1]) * r.inv[1];
    const float nz = (b.v[r.near[2]] - r.o[2]) * r.inv[2], fz = (b.v[r.far[2]] - r.o[2]) * r.inv[2];
    const float near = std::max(std::max(nx, ny), std::max(nz, 0.0f));
    const float far = std::min(std::min(fx, fy), std::min(fz, limit));
    t = near;
    return near <= far;
}

template <class Visit>
void AabbTree::Cast(Vector3 origin, Vector3 dir, float limit, Visit&& visit) const {
    if (nodes_.empty()) return;
    Ray r;
    for (int i = 0; i < 3; ++i) {
        r.o[i] = origin[i];
        // An axis the ray does not move along: a huge factor keeps the slab
        // test free of 0 * inf.
        r.inv[i] = dir[i] == 0.0f ? 1e30f : 1.0f / dir[i];
        r.near[i] = r.inv[i] < 0.0f ? i + 3 : i;
        r.far[i] = r.inv[i] < 0.0f ? i : i + 3;
    }
    // Boxes are compared against a little more than the limit: a hit exactly
    // at the best distance may still be the one that wins a tie.
    auto reach = [](float l) { return l + 1e-4f + l * 1e-5f; };
    float cut = reach(limit);
    int stack[kMaxDepth];
    float stackT[kMaxDepth];
    int depth = 0;
    float t = 0.0f;
    if (!Enter(r, nodes_[0].box, cut, t)) return;
    int node = 0;
    for (;;) {
        const Node& n = nodes_[static_cast<std::size_t>(node)];
        bool descend = false;
        if (n.count > 0) {
            // A leaf's own box was met within reach on the way here; with one
            // item that box is the item's.
            for (int i = n.index; i < n.index + n.count; ++i) {
                const Item& item = items_[static_cast<std::size_t>(i)];
                float ti;
                if (n.count > 1 && !Enter(r, item.box, cut, ti)) continue;
                limit = visit(item.id);
                cut = reach(limit);
            }
        } else {
            const int a = node + 1, b = n.index;
            float ta = 0.0f, tb = 0.0f;
            const bool hitA = Enter(r, nodes_[static_cast<std::size_t>(a)].box, cut, ta);
            const bool hitB = Enter(r, nodes_[static_cast<std::size_t>(b)].box, cut, tb);
            if (hitA && hitB) {
                const bool aFirst = ta <= tb;
                stack[depth] = aFirst ? b : a;
                stackT[depth] = aFirst ? tb : ta;
                ++depth;
                node = aFirst ? a : b;
                descend = true;
            } else if (hitA || hitB) {
                node = hitA ? a : b;
                descend = true;
            }
        }
        if (descend) continue;
        // Back up to the nearest pushed node still within reach.
        while (depth > 0 && stackT[depth - 1] > cut) --depth;
        if (depth == 0) return;
        node = stack[--depth];
    }
}

}  // namespace engine
