#pragma once
// The player's choice among its bows.
namespace Vellmark {

enum class BowType : int { Default = 0 };

}  // namespace Vellmark
