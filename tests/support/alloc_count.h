// Heap allocations made through operator new since the program started.
//
// A program that links this replaces the global operator new, so a benchmark or a test can tell
// how many allocations one call of the code under measurement makes.
#pragma once

#include <cstdint>

namespace stalvo::testing_support {

std::uint64_t AllocationCount();

// Allocations made while it is in scope.
class AllocationScope {
  public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t count() const { return AllocationCount() - start_; }

  private:
    std::uint64_t start_;
};

}  // namespace stalvo::testing_support
