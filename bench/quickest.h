#pragma once
// Times a piece of work over several rounds and keeps the quickest, which is
// the least disturbed by other work on the machine.
#include <algorithm>
#include <chrono>

namespace bench {

// In seconds.
template <class Work> double Quickest(int rounds, Work work) {
    double quickest = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        quickest = std::min(quickest,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return quickest;
}

} // namespace bench
