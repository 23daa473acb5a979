// Heap allocations made through operator new since the program started.
//
// The benchmark programs replace the global operator new, so a benchmark can tell how many
// allocations one call of the code under measurement makes.
#pragma once

#include <cstdint>

namespace stalvo::bench {

std::uint64_t AllocationCount();

// Allocations made while it is in scope.
class AllocationScope {
  public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t count() const { return AllocationCount() - start_; }

  private:
    std::uint64_t start_;
};

}  // namespace stalvo::bench
