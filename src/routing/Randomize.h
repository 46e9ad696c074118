#pragma once
#include <utility>

#include "platform/Random.h"

/// Shuffles of the engine's one process-wide generator, so a seeded run picks the same riders.
struct Randomize {
    /// Fisher-Yates from the back: draws k in 0..n-1, then swaps entries k and n-1. Lists of 0 or 1
    /// entries draw nothing.
    template <class List>
    static void Shuffle(List& list) {
        int n = int(list.size());
        while (n > 1) {
            int k = Random::Range(0, n);
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }
};
