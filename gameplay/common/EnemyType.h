#pragma once
// An enemy's body type; decides which body templates fit.
namespace Vellmark {

enum class EnemyType : int { Suit = 0, Kevlar = 1, Shirt = 2, BadGuy = 3 };

}  // namespace Vellmark
