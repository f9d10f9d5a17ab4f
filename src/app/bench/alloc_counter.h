// Counts the program's C++ heap allocations (every operator new), so the stress benchmark can
// tell whether a warm frame allocates. The count is one relaxed atomic increment per allocation;
// it is linked into the executable together with the benchmark.
#pragma once

#include <cstddef>

namespace Ostmere::Bench {

std::size_t HeapAllocations();

}  // namespace Ostmere::Bench
