#pragma once
// Kinds of walking zone.
namespace Vellmark {

enum class ZoneType : int { WalkZone = 0, StealthZone = 1, CrouchZone = 2 };

}  // namespace Vellmark
