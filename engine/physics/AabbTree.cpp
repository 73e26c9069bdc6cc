/*
 * Builds and refits a tree of bounding boxes held in two flat arrays, items and nodes. Add only
 * appends; Build then reorders the items in place until each leaf owns a contiguous run, so slots
 * are settled only after Build and IdAt tells which box sits where. When boxes move, SetBox writes
 * new bounds into a slot and one Refit carries them up through the unchanged node layout.
 */
#include "engine/physics/AabbTree.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

constexpr int kLeafItems = 2;
constexpr int kBins = 12;
// Past this depth splits halve the count, so the tree stays within kMaxDepth
// whatever the boxes.
constexpr int kSahDepth = 32;

}  // namespace

void AabbTree::Merge(Box& into, const Box& b) {
    for (int a = 0; a < 3; ++a) {
        into.v[a] = std::min(into.v[a], b.v[a]);
        into.v[a + 3] = std::max(into.v[a + 3], b.v[a + 3]);
    }
}

float AabbTree::Centre(const Box& b, int axis) { return 0.5f * (b.v[axis] + b.v[axis + 3]); }

void AabbTree::Clear() {
    items_.clear();
    nodes_.clear();
}

void AabbTree::Add(int id, Vector3 min, Vector3 max) {
    Item item;
    for (int a = 0; a < 3; ++a) {
        item.box.v[a] = min[a];
        item.box.v[a + 3] = max[a];
    }
    item.id = id;
    items_.push_back(item);
}

void AabbTree::SetBox(int slot, Vector3 min, Vector3 max) {
    Box& b = items_[static_cast<std::size_t>(slot)].box;
    for (int a = 0; a < 3; ++a) {
        b.v[a] = min[a];
        b.v[a + 3] = max[a];
    }
}

void AabbTree::Build() {
    nodes_.clear();
    if (items_.empty()) return;
    // At most one leaf per item means at most 2n - 1 nodes: 5 items need 9 at most and get room
    // for 10.
    nodes_.reserve(2 * items_.size());
    BuildNode(0, static_cast<int>(items_.size()), 0);
}

// Half the surface area. The missing factor of 2 is common to all the costs compared, so it
// changes no choice.
float AabbTree::Area(const Box& b) {
    const float x = b.v[3] - b.v[0], y = b.v[4] - b.v[1], z = b.v[5] - b.v[2];
    return x * y + y * z + z * x;
}

// Turns items [begin, end) into a subtree and returns its root's index. The range must not be
// empty, as its first box seeds the bounds. The node is pushed before its children, which puts the
// first child at self + 1, where Cast and RefitNode look for it.
int AabbTree::BuildNode(int begin, int end, int depth) {
    assert(depth < kMaxDepth);
    const int self = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{});
    Item* const first = items_.data() + begin;
    Item* const last = items_.data() + end;
    Box box = first->box;
    // Bounds of the box centres, not of the boxes: their spread picks the split axis and scales
    // the bins.
    Box centres;
    for (int a = 0; a < 3; ++a) centres.v[a] = centres.v[a + 3] = Centre(box, a);
    for (const Item* it = first; it != last; ++it) {
        Merge(box, it->box);
        for (int a = 0; a < 3; ++a) {
            centres.v[a] = std::min(centres.v[a], Centre(it->box, a));
            centres.v[a + 3] = std::max(centres.v[a + 3], Centre(it->box, a));
        }
    }
    nodes_[static_cast<std::size_t>(self)].box = box;
    const int count = end - begin;
    if (count <= kLeafItems) {
        nodes_[static_cast<std::size_t>(self)].index = begin;
        nodes_[static_cast<std::size_t>(self)].count = count;
        return self;
    }

    int mid = begin + count / 2;
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (centres.v[a + 3] - centres.v[a] > centres.v[axis + 3] - centres.v[axis]) axis = a;
    if (depth < kSahDepth) {
        // Surface-area cost of each split: the biggest box alone against the
        // rest (a floor would otherwise stretch every node on its way down),
        // or the boxes binned by centre along the widest spread of centres.
        Item* biggest = first;
        for (Item* it = first; it != last; ++it)
            if (Area(it->box) > Area(biggest->box)) biggest = it;
        // Seeded with a box other than the biggest; a range that gets here has at least 3 items,
        // so first + 1 exists.
        Box rest = biggest == first ? (first + 1)->box : first->box;
        for (const Item* it = first; it != last; ++it)
            if (it != biggest) Merge(rest, it->box);
        float best = Area(biggest->box) + Area(rest) * static_cast<float>(count - 1);
        int bestBin = -1, bestLeft = 1;

        const float low = centres.v[axis], extent = centres.v[axis + 3] - low;
        // The farthest centre computes to kBins and is clamped back: with low 0 and extent 6,
        // centre 2.6 gives bin 5, while centre 6 gives 12 and becomes 11.
        auto binOf = [&](const Item& it) {
            const int k = static_cast<int>((Centre(it.box, axis) - low) / extent * kBins);
            return std::clamp(k, 0, kBins - 1);
        };
        // When all centres coincide there is no extent to divide by, and the biggest box is split
        // off instead.
        if (extent > 0) {
            Box bins[kBins];
            int counts[kBins] = {};
            for (const Item* it = first; it != last; ++it) {
                const int k = binOf(*it);
                if (counts[k]++ == 0)
                    bins[k] = it->box;
                else
                    Merge(bins[k], it->box);
            }
            // Split before bin k: bins swept from the left, then from the right.
            float leftCost[kBins] = {};
            Box acc = first->box;
            int n = 0;
            for (int k = 1; k < kBins; ++k) {
                if (counts[k - 1] > 0) {
                    if (n == 0)
                        acc = bins[k - 1];
                    else
                        Merge(acc, bins[k - 1]);
                    n += counts[k - 1];
                }
                leftCost[k] = n > 0 ? Area(acc) * static_cast<float>(n) : 0.0f;
            }
            n = 0;
            for (int k = kBins - 1; k > 0; --k) {
                if (counts[k] > 0) {
                    if (n == 0)
                        acc = bins[k];
                    else
                        Merge(acc, bins[k]);
                    n += counts[k];
                }
                // A split with one side empty would recurse on the same range.
                if (n == 0 || n == count) continue;
                const float cost = leftCost[k] + Area(acc) * static_cast<float>(n);
                if (cost < best) {
                    best = cost;
                    bestBin = k;
                    // Items left of bin k: 5 in total with n = 3 on the right leaves 2, so mid
                    // becomes begin + 2.
                    bestLeft = count - n;
                }
            }
        }
        if (bestBin > 0) {
            // Has to use the same binOf as the counting pass, or the boundary would not fall at
            // begin + bestLeft.
            std::partition(first, last, [&](const Item& it) { return binOf(it) < bestBin; });
        } else {
            // bestLeft is still 1 here, so the biggest box becomes the first child alone.
            std::swap(*first, *biggest);
        }
        mid = begin + bestLeft;
    } else {
        std::nth_element(first, items_.data() + mid, last,
                         [axis](const Item& x, const Item& y) { return Centre(x.box, axis) < Centre(y.box, axis); });
    }
    BuildNode(begin, mid, depth + 1);
    const int second = BuildNode(mid, end, depth + 1);
    nodes_[static_cast<std::size_t>(self)].index = second;
    nodes_[static_cast<std::size_t>(self)].count = 0;
    return self;
}

void AabbTree::Refit() {
    if (!nodes_.empty()) RefitNode(0);
}

void AabbTree::RefitNode(int node) {
    // This reference survives the recursion because refitting adds no nodes. Children go first,
    // since the parent's box is merged from theirs.
    Node& n = nodes_[static_cast<std::size_t>(node)];
    if (n.count > 0) {
        n.box = items_[static_cast<std::size_t>(n.index)].box;
        for (int i = n.index + 1; i < n.index + n.count; ++i) Merge(n.box, items_[static_cast<std::size_t>(i)].box);
        return;
    }
    RefitNode(node + 1);
    RefitNode(n.index);
    n.box = nodes_[static_cast<std::size_t>(node + 1)].box;
    Merge(n.box, nodes_[static_cast<std::size_t>(n.index)].box);
}

}  // namespace engine
