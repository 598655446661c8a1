#pragma once
// The screen size every benchmark draws on, and the frame memset its ratios are measured against:
// 640 x 480 unless QOR_BENCH_SIZE=WxH or the --size=WxH switch of qor_bench names another, so
// that the figures of a large panel (1920x1080) are measured the same way.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qor {

// Reads "WxH" (each 1 to 16,000 pixels); false, with nothing changed, for anything else.
bool ParseBenchSize(const char* text, int16_t& width, int16_t& height);
// The size in use; set by qor_bench's main before any benchmark runs.
void SetBenchSize(int16_t width, int16_t height);
int16_t BenchWidth();
int16_t BenchHeight();
// Bytes of one frame at that size, one a pixel.
inline size_t BenchFrameBytes() {
  return size_t(BenchWidth()) * size_t(BenchHeight());
}

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Seconds one memset of `bytes` (a whole frame) takes, timed now: the yardstick the benchmarks'
// `vs_memset` ratios are measured against. `fill` should change from call to call, so that no
// write can be left out.
double TimeFrameMemset(std::vector<uint8_t>& bytes, int fill);

}  // namespace qor
