#pragma once
// Counts heap allocations made through operator new in this test executable.
#include <cstdint>

namespace timetest {

std::uint64_t AllocationCount();

}  // namespace timetest
