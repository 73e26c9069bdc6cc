#pragma once
// Numbers and flags as texts the program shows, logs and sends: one definition of each.
//   Double(2.0) -> "2", Double(12.5) -> "12.5", Double(0.1) -> "0.1" (the shortest text that
//   reads back as the same double); Bool(true) -> "True"; ZeroPadded(7, 4) -> "0007",
//   ZeroPadded(12345, 4) -> "12345", ZeroPadded(-7, 4) -> "-0007".
#include <cstdint>
#include <string>

namespace engine::TextFormat {

std::string Double(double value);
std::string Float(float value);
std::string Bool(bool value);
std::string ZeroPadded(std::int64_t value, int digits);

}  // namespace engine::TextFormat
