#pragma once
// Which corner of a cover spot (or hiding spot) the character covers at.
namespace Vellmark {

enum class LocationType : int { LeftCorner = 0, RightCorner = 1 };

}  // namespace Vellmark
