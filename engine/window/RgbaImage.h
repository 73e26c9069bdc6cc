#pragma once
// Pixels of a frame or a PNG file: 8-bit RGBA, rows from the top of the
// picture down, as a person looks at it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/platform/Result.h"

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    // (x, y) from the top-left corner; transparent black outside the picture.
    Color32 At(int x, int y) const;
    // (x, y) in screen pixels from the bottom-left corner, as the engine counts them.
    Color32 AtScreen(int x, int y) const { return At(x, height - 1 - y); }

    // PNG, 8-bit RGBA. Writing is atomic (engine::Files): a reader never sees half a file.
    Result<> WritePng(const std::string& path) const;
    static Result<RgbaImage> ReadPng(const std::string& path);
};

}  // namespace engine
