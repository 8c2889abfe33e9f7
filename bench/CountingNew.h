#ifndef CV_BENCH_COUNTINGNEW_H
#define CV_BENCH_COUNTINGNEW_H

// Live heap bytes of a benchmark program, counted by the replaced global
// allocation functions of CountingNew.cpp (each block carries its size in
// front). A benchmark that weighs memory links that file.
//
// The operators live in their own file so that no caller sees their
// bodies: a caller that saw the delete's free() of a block from operator
// new would take it for a mismatch, not knowing that this new takes its
// blocks from malloc().

long long liveHeapBytes();
// The most live heap bytes since the last resetPeakHeapBytes() (which sets
// the peak to the bytes live then).
long long peakHeapBytes();
void resetPeakHeapBytes();

#endif
