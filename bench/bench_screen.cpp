/*
 * Keeps the benchmark screen size in two file-level values, parses "WxH" text into them, and times
 * one frame memset as the yardstick. ParseBenchSize writes its outputs only when both sides parse,
 * and SetBenchSize must run before any scene reads BenchWidth or BenchHeight.
 */
#include "bench/bench_screen.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "qor/kit/surface.h"

namespace qor {

namespace {

int16_t bench_width = KIT_DEFAULT_WIDTH, bench_height = KIT_DEFAULT_HEIGHT;

// A decimal number of 1 to 16,000 at `text`; `end` is left after its digits.
bool Side(const char* text, const char** end, int16_t& side) {
  // strtol would accept a sign or leading space, so " 5" and "+5" are rejected here.
  if (*text < '0' || *text > '9') return false;
  errno = 0;
  char* after = nullptr;
  const long v = std::strtol(text, &after, 10);
  // errno catches a long overflow; the 1 to 16,000 range fits int16_t.
  if (errno || v < 1 || v > 16000) return false;
  side = int16_t(v);
  *end = after;
  return true;
}

}  // namespace

bool ParseBenchSize(const char* text, int16_t& width, int16_t& height) {
  if (!text) return false;
  int16_t w = 0, h = 0;
  const char* at = text;
  if (!Side(at, &at, w) || (*at != 'x' && *at != 'X')) return false;
  // Starts past the 'x' and needs the string to end there, so "640x480p" fails.
  if (!Side(at + 1, &at, h) || *at != '\0') return false;
  width = w;
  height = h;
  return true;
}

void SetBenchSize(int16_t width, int16_t height) {
  bench_width = width;
  bench_height = height;
}

int16_t BenchWidth() {
  return bench_width;
}

int16_t BenchHeight() {
  return bench_height;
}

double TimeFrameMemset(std::vector<uint8_t>& bytes, int fill) {
  const auto start = Clock::now();
  // Only the low four bits are used, so a fill of 17 writes 1.
  std::memset(bytes.data(), fill & 15, bytes.size());
  benchmark::DoNotOptimize(bytes.data());
  benchmark::ClobberMemory();
  return Seconds(start, Clock::now());
}

}  // namespace qor
