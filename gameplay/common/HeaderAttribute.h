#pragma once
// Inspector decoration of a field: a coloured header line above it. Only the
// values matter here; how an editor draws them is the editor's business.
#include <string>

#include "engine/math/Color.h"

struct HeaderAttribute {
    std::string header;
    std::string colorString;
    engine::Color color;
    float textHeightIncrease = 1.0f;

    HeaderAttribute(std::string header, std::string colorString);
    // The height increase is at least 1. A colour string that is not an HTML
    // colour gives light blue and the string "lightblue".
    HeaderAttribute(std::string header, float textHeightIncrease, std::string colorString);
};
