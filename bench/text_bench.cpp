// Text beyond Latin: CJK glyphs drawn through a fallback font, and what a CJK fallback costs a
// program in memory. Both need fonts-wqy-microhei (a CJK font package the library itself does
// not need) and mkfont; without them they are skipped.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_screen.h"
#include "qor/display/kit_display.h"
#include "qor/kit/kit.h"
#include "qor/kit/surface.h"
#include "qor/kit/utf8.h"
#include "tests/support/surface_files.h"

using namespace qor;

namespace {

constexpr const char* WQY = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The CJK font of the getting-started guide, rendered once per run into the build folder.
std::string CjkFont() {
  static std::string path;
  if (!path.empty()) return path;
  if (access(WQY, R_OK) != 0) return "";
  const std::string out = BuildPath("bench_CJK72.FNT");
  const std::string command =
      BuildPath("mkfont") + " --ranges=cjk " + WQY + " 18 " + out + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  path = out;
  return path;
}

// "Welcome to the museum, tickets are sold here" in Chinese: 20 ideographs.
constexpr const char* CHINESE = "欢迎来到博物馆门票在这里出售请排队谢谢光临";

// A line of ideographs in SYSTEM72 with the CJK font chained behind it: every glyph comes
// from the fallback. `glyphs_per_us` is the rate.
void BM_DrawCjkThroughFallback(benchmark::State& state) {
  const std::string cjk = CjkFont();
  if (cjk.empty()) {
    state.SkipWithError("needs fonts-wqy-microhei and mkfont");
    return;
  }
  const std::vector<uint8_t> latin = ReadFile(BuildPath("SYSTEM72.FNT"));
  const std::vector<uint8_t> fallback = ReadFile(cjk);
  KIT_SURFACE surface(KIT_DEFAULT_WIDTH, KIT_DEFAULT_HEIGHT);
  KIT_SURFACE* saved = kit_surface;
  kit_surface = &surface;
  KitResetState();
  KitSetFont(latin.data(), uint32_t(latin.size()));
  const uint8_t* images[] = {fallback.data()};
  const uint32_t sizes[] = {uint32_t(fallback.size())};
  KitSetFallbackFonts(images, sizes, 1);
  KitTextFace(KIT_FACE_PROPORTIONAL);
  KitRasterOp(KIT_OP_TRANSPARENT);
  const int length = int(Utf8Count(CHINESE, std::strlen(CHINESE)));
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    KitMoveTo(4, 200);
    KitDrawString(CHINESE);
    benchmark::ClobberMemory();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["glyphs_per_us"] =
      seconds > 0 ? double(state.iterations()) * length / (seconds * 1e6) : 0;
  KitResetState();
  kit_surface = saved;
}
BENCHMARK(BM_DrawCjkThroughFallback);

// The peak resident size of this process, from /proc (kB).
long PeakRssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// A child process starts the display on a surface, loads SYSTEM72 (and, with `with_cjk`, the
// CJK font chained behind it) and shows one Chinese label; it reports how far its peak resident
// size rose over what it was when it began (the parent's pages it shares count from the start).
long ChildPeakRiseKb(bool with_cjk, const std::string& cjk) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    // Start the peak from the size the child has now.
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", clear);
      std::fclose(clear);
    }
    const long start = PeakRssKb();
    {
      KIT_SURFACE surface(KIT_DEFAULT_WIDTH, KIT_DEFAULT_HEIGHT);
      auto* display = new KIT_DISPLAY(KIT_ON_SURFACE{&surface});
      const int16_t latin = display->LoadFont(BuildPath("SYSTEM72.FNT").c_str(), 128, 0);
      if (with_cjk) {
        const int16_t fallback = display->LoadFont(cjk.c_str(), 128, 0);
        display->ChainFont(latin, fallback);
      }
      display->SetColor(15);
      display->DrawText(10, 10, "欢迎光临", latin);
      delete display;
    }
    const long rise = PeakRssKb() - start;
    const ssize_t wrote = write(pipe_fds[1], &rise, sizeof rise);
    _exit(wrote == sizeof rise ? 0 : 1);
  }
  close(pipe_fds[1]);
  long rise = -1;
  if (pid < 0 || read(pipe_fds[0], &rise, sizeof rise) != sizeof rise) rise = -1;
  close(pipe_fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return rise;
}

// The memory a CJK fallback costs: the rise of a program's peak resident size while it starts
// the display and shows one Chinese label, with and without the CJK font chained.
void BM_CjkFallbackPeakRss(benchmark::State& state) {
  const std::string cjk = CjkFont();
  if (cjk.empty()) {
    state.SkipWithError("needs fonts-wqy-microhei and mkfont");
    return;
  }
  long without = 0, with = 0;
  for (auto _ : state) {
    without = ChildPeakRiseKb(false, cjk);
    with = ChildPeakRiseKb(true, cjk);
  }
  state.counters["rss_rise_kb_without_cjk"] = double(without);
  state.counters["rss_rise_kb_with_cjk"] = double(with);
  state.counters["cjk_font_kb"] = double(ReadFile(cjk).size()) / 1024;
}
BENCHMARK(BM_CjkFallbackPeakRss)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
