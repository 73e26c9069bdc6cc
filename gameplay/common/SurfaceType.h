#pragma once
// What a struck surface is made of; Human marks bodies, Head heads, Metal helmets.
namespace Vellmark {

enum class SurfaceType : int { Null = 0, Grass = 1, Wood = 2, Metal = 3, Dirt = 4, Water = 5, Human = 6, Concrete = 7, Head = 8 };

}  // namespace Vellmark
