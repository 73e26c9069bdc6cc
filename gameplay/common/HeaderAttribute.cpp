#include "gameplay/common/HeaderAttribute.h"

#include <algorithm>
#include <utility>

#include "engine/math/ColorUtility.h"

HeaderAttribute::HeaderAttribute(std::string header_, std::string colorString_)
    : HeaderAttribute(std::move(header_), 1.0f, std::move(colorString_)) {}

HeaderAttribute::HeaderAttribute(std::string header_, float textHeightIncrease_, std::string colorString_)
    : header(std::move(header_)), colorString(std::move(colorString_)),
      // NaN compares false and so becomes 1 too.
      textHeightIncrease(textHeightIncrease_ > 1.0f ? textHeightIncrease_ : 1.0f) {
    if (!engine::ColorUtility::TryParseHtmlString(colorString, color)) {
        // Light blue; the components of a colour run from 0 to 1.
        color = engine::Color(173.0f / 255.0f, 216.0f / 255.0f, 230.0f / 255.0f, 1.0f);
        colorString = "lightblue";
    }
}
