/*
 * Checks that the shuffle is a repeatable permutation tied to the shared random generator, by
 * seeding it, shuffling and comparing with the same draws made by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/Random.h"
#include "routing/Randomize.h"

TEST(Randomize, ShortListsStayAndDrawNothing) {
    for (size_t n : {0u, 1u}) {
        Random::InitState(7);
        std::vector<int> list(n, 42);
        Randomize::Shuffle(list);
        EXPECT_EQ(list, std::vector<int>(n, 42));
        uint32_t next = Random::NextUInt();
        // The same seed gives the same first number again, so equality shows that the shuffle took
        // none.
        Random::InitState(7);
        EXPECT_EQ(next, Random::NextUInt()) << "a list of " << n << " drew a random number";
    }
}

TEST(Randomize, ShuffleIsAPermutationFollowingTheGeneratorFromTheBack) {
    Random::InitState(123);
    std::vector<int> list(8);
    std::iota(list.begin(), list.end(), 0);
    Randomize::Shuffle(list);

    Random::InitState(123);
    std::vector<int> expected(8);
    std::iota(expected.begin(), expected.end(), 0);
    // Each round swaps a random entry among the first n into place n - 1, so eight entries take
    // seven draws.
    for (int n = 8; n > 1;) {
        int k = Random::Range(0, n);
        --n;
        std::swap(expected[k], expected[n]);
    }
    EXPECT_EQ(list, expected);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(sorted[i], i);
}

TEST(Randomize, EveryPositionIsReachable) {
    Random::InitState(5);
    std::vector<int> seenFirst(4, 0);
    for (int round = 0; round < 400; ++round) {
        std::vector<int> list{0, 1, 2, 3};
        Randomize::Shuffle(list);
        ++seenFirst[list[0]];
    }
    // An even share is 400 / 4 = 100; half of that tolerates chance.
    for (int count : seenFirst) EXPECT_GT(count, 50);
}
