#pragma once
// Counts heap allocations made through operator new in this test executable.
#include <cstdint>

namespace navtest {

std::uint64_t AllocationCount();

}  // namespace navtest
