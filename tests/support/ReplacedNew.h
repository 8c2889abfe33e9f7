#ifndef CV_TESTS_SUPPORT_REPLACEDNEW_H
#define CV_TESTS_SUPPORT_REPLACEDNEW_H

// Replaced operator new and delete for the tests that watch allocations. A
// test can make the nothrow form fail (as the model's tested allocations see
// an exhausted heap), can make one chosen allocation of any form fail (the
// k-th from a point on: the throwing forms then throw std::bad_alloc, the
// nothrow forms give null), and can watch the largest single allocation made while
// it tracks, and the most bytes its blocks held at once over those held
// when the tracking began (the usable sizes of the blocks of operator new,
// arrays included).
//
// The operators are defined in ReplacedNew.cpp beside these variables, so a
// test program that uses the variables takes the operators with them from
// the support library, and no other program does. Their bodies stay out of
// the callers: a caller that saw the delete's free() of a block from
// operator new would take it for a mismatch, not knowing that this new
// takes its blocks from malloc().

#include <cstddef>

namespace replacednew {
extern bool g_failNothrow;
extern bool g_tracking;
extern std::size_t g_largest;
// Starts watching the peak: what operator new's blocks hold now is the base.
void startPeak();
// The most bytes held at once since startPeak, over the base.
std::size_t peakSinceStart();
// From now on allocations are counted, and the k-th of them (1 for the
// next one), of any form, fails; 0 stops counting and failing.
void failAllocation(std::size_t k);
// The allocations counted since failAllocation was last called with k > 0.
std::size_t allocationsCounted();
// Whether the chosen allocation has been made to fail since then.
bool allocationFailed();
} // namespace replacednew

#endif
