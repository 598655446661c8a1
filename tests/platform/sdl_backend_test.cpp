#include "qor/platform/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "qor/app/command_line.h"
#include "qor/input/mouse_device.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/driver.h"
#include "qor/platform/backend.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/sdl_api.h"
#include "qor/platform/touch.h"
#include "tests/support/pointer.h"
#include "tests/support/probes.h"
#include "tests/support/qor_test.h"
#include "tests/support/sanitizer.h"

#if QOR_TEST_ASAN
#include <sanitizer/lsan_interface.h>
#endif

using namespace qor;

namespace {

// The display libraries SDL2 loads for a window (X11, D-Bus, Mesa) keep some allocations past
// their unloading. What they allocate while a window test runs is theirs, not reported as ours.
struct DISPLAY_LIBRARIES_OWN_ALLOCATIONS {
#if QOR_TEST_ASAN
  DISPLAY_LIBRARIES_OWN_ALLOCATIONS() {
    __lsan_disable();
  }
  ~DISPLAY_LIBRARIES_OWN_ALLOCATIONS() {
    __lsan_enable();
  }
#endif
};

// One environment variable set (or, for null, unset) while the object lives.
class ENV_SETTING {
 public:
  ENV_SETTING(const char* name, const char* value) : name(name) {
    const char* old = std::getenv(name);
    had = old != nullptr;
    if (had) saved = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ENV_SETTING() {
    if (had) {
      setenv(name, saved.c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ENV_SETTING(const ENV_SETTING&) = delete;
  ENV_SETTING& operator=(const ENV_SETTING&) = delete;

 private:
  const char* name;
  bool had = false;
  std::string saved;
};

TEST(SdlLoad, AMissingLibraryOrFunctionIsNamedAndLeavesTheTableAlone) {
  SDL_API api;
  std::string error;
  EXPECT_FALSE(LoadSdlApi("libqor-no-such-library.so.0", api, error));
  EXPECT_NE(error.find("cannot load libqor-no-such-library.so.0: "), std::string::npos) << error;
  // The C library is always there and has none of SDL's functions.
  error.clear();
  EXPECT_FALSE(LoadSdlApi("libc.so.6", api, error));
  EXPECT_EQ(error, "libc.so.6 has no SDL_WasInit; SDL 2.0.18 or later is needed");
  EXPECT_EQ(api.WasInit, nullptr);
  EXPECT_EQ(api.PushEvent, nullptr);
}

TEST(SdlConvert, ConvertsOnlyTheBoxThroughThePalette) {
  KIT_SURFACE surface(10, 6);
  for (int16_t y = 0; y < 6; ++y)
    for (int16_t x = 0; x < 10; ++x) surface.Row(y)[x] = static_cast<uint8_t>((x + y) % 16);
  uint32_t table[16];
  BuildPaletteTable(table);
  EXPECT_EQ(table[0], 0xFF000000u);
  EXPECT_EQ(table[4], 0xFFAA0000u);
  EXPECT_EQ(table[14], 0xFFFFFF55u);
  EXPECT_EQ(table[15], 0xFFFFFFFFu);

  constexpr int PITCH = 8;
  std::vector<uint32_t> dest(PITCH * 4, 0x12345678u);
  const KIT_BOX box{2, 1, 7, 4};
  ConvertSurfaceBox(surface, box, table, dest.data(), PITCH);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < PITCH; ++col) {
      const bool inside = row < 3 && col < 5;
      const uint32_t want = inside ? table[surface.PixelAt(2 + col, 1 + row)] : 0x12345678u;
      EXPECT_EQ(dest[row * PITCH + col], want) << row << "," << col;
    }
  }
  // A box reaching past the surface converts only what lies on it, in place.
  std::fill(dest.begin(), dest.end(), 0x12345678u);
  ConvertSurfaceBox(surface, KIT_BOX{8, 4, 12, 8}, table, dest.data(), PITCH);
  EXPECT_EQ(dest[0], table[surface.PixelAt(8, 4)]);
  EXPECT_EQ(dest[1 * PITCH + 1], table[surface.PixelAt(9, 5)]);
  EXPECT_EQ(dest[2], 0x12345678u);
  EXPECT_EQ(dest[2 * PITCH], 0x12345678u);
}

TEST(SdlConvert, WideBoxesMatchTheTablePixelForPixel) {
  // Widths around the 16-pixel steps of the fast path, at odd offsets, with every colour.
  KIT_SURFACE surface(75, 4);
  for (int16_t y = 0; y < 4; ++y)
    for (int16_t x = 0; x < 75; ++x) surface.Row(y)[x] = static_cast<uint8_t>((x * 7 + y) % 16);
  surface.Row(2)[40] = 0xF3;  // a stray value reads as its low four bits
  uint32_t table[16];
  for (int i = 0; i < 16; ++i) table[i] = 0x01020304u * static_cast<uint32_t>(i + 1) ^ 0x80000000u;
  for (int16_t left : {0, 1, 3}) {
    for (int16_t width : {15, 16, 17, 33, 64, 72}) {
      const KIT_BOX box{left, 1, static_cast<int16_t>(left + width), 4};
      std::vector<uint32_t> dest(static_cast<size_t>(width) * 3, 0);
      ConvertSurfaceBox(surface, box, table, dest.data(), width);
      int wrong = 0;
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < width; ++col)
          wrong += dest[row * width + col] != table[surface.PixelAt(left + col, 1 + row) & 15];
      EXPECT_EQ(wrong, 0) << "left " << left << " width " << width;
    }
  }
}

TEST(SdlPointer, HiddenOnlyInsideAnActiveProtection) {
  KIT_MOUSE_STATE m;
  m.x = 50;
  m.y = 60;
  EXPECT_FALSE(PointerVisible(m));
  m.shown = 1;
  EXPECT_TRUE(PointerVisible(m));
  m.protect = {40, 50, 51, 61};
  EXPECT_TRUE(PointerVisible(m));  // not active
  m.protect_active = true;
  EXPECT_FALSE(PointerVisible(m));
  m.protect = {40, 50, 50, 61};  // right edge excluded
  EXPECT_TRUE(PointerVisible(m));
}

// The window tests need a display server; without one they are skipped, unless
// QOR_REQUIRE_DISPLAY is set: the test command runs the suite under Xvfb and sets it, so that no
// window test goes unrun there unnoticed.
#define SKIP_WITHOUT_DISPLAY()                                                           \
  do {                                                                                   \
    if (SdlDisplayAvailable()) break;                                                    \
    if (std::getenv("QOR_REQUIRE_DISPLAY")) FAIL() << "QOR_REQUIRE_DISPLAY: no display"; \
    GTEST_SKIP() << "no display server to open a window on";                             \
  } while (0)

class SdlWindow : public QOR_TEST {
 protected:
  void SetUp() override {
    QOR_TEST::SetUp();
    SKIP_WITHOUT_DISPLAY();
    for (int16_t y = 0; y < surface.Height(); ++y)
      std::fill(surface.Row(y), surface.Row(y) + surface.Width(), uint8_t{1});
    sdl = Sdl();
    ASSERT_NE(sdl, nullptr);
    ASSERT_EQ(backend.Open(&surface, 2, false), 0) << sdl->GetError();
    // The server's own events of a new window (the pointer entering it, exposure) come first
    // and are thrown away, so that the test's events are the only input.
    for (int i = 0; i < 3; ++i) {
      sdl->Delay(30);
      sdl->PumpEvents();
      sdl->FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    KeyBufferClear();
    HostTouchPanel().Reset();
  }

  uint32_t WindowPixel(int x, int y) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!backend.ReadPicture(pixels, w, h) || x >= w || y >= h) return 0;
    return pixels[static_cast<size_t>(y) * w + x];
  }

  void Push(SDL_Event event) {
    event.key.windowID = sdl->GetWindowID(backend.Window());
    sdl->PushEvent(&event);
  }
  void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }
  // SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP.
  void PushButton(uint32_t type, uint8_t button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  // The next reading of the host's touch panel, through the driver's poll function.
  static TOUCH_REGS PollPanel() {
    TOUCH_REGS regs;
    regs.ax = 8;
    HostTouchPanel().Call(regs);
    return regs;
  }

  [[maybe_unused]] DISPLAY_LIBRARIES_OWN_ALLOCATIONS quiet;
  const SDL_API* sdl = nullptr;
  KIT_SURFACE surface{160, 120};
  SDL_BACKEND backend;
};

TEST_F(SdlWindow, ShowsTheSurfaceScaledWithThePointerOnTop) {
  EXPECT_EQ(backend.Scale(), 2);
  surface.Row(20)[10] = 4;
  surface.MarkDirty(10, 20, 11, 21);
  backend.Present();
  EXPECT_EQ(WindowPixel(20, 40), 0xFFAA0000u);
  EXPECT_EQ(WindowPixel(21, 41), 0xFFAA0000u);
  EXPECT_EQ(WindowPixel(22, 40), 0xFF0000AAu);
  EXPECT_EQ(WindowPixel(0, 0), 0xFF0000AAu);

  kit_mouse.x = 50;
  kit_mouse.y = 60;
  kit_mouse.shown = 1;
  EXPECT_EQ(WindowPixel(100, 120), 0xFF000000u);  // the arrow's tip, outline
  EXPECT_EQ(WindowPixel(102, 124), 0xFFFFFFFFu);  // inside the arrow
  EXPECT_EQ(surface.PixelAt(50, 60), 1);          // never drawn into the surface
  EXPECT_EQ(surface.PixelAt(51, 62), 1);

  kit_mouse.protect_active = true;
  kit_mouse.protect = {40, 40, 60, 70};
  EXPECT_EQ(WindowPixel(100, 120), 0xFF0000AAu);
  EXPECT_EQ(WindowPixel(102, 124), 0xFF0000AAu);
  kit_mouse.protect_active = false;
  kit_mouse.shown = 0;
  EXPECT_EQ(WindowPixel(102, 124), 0xFF0000AAu);
}

// A 16-colour picture needs no GL stack: the window shows SDL's window surface, and no OpenGL,
// EGL or Mesa library is mapped into the process for it.
TEST_F(SdlWindow, ShowsThePictureWithoutLoadingAnyGlLibrary) {
  surface.Row(5)[5] = 14;
  surface.MarkDirty(5, 5, 6, 6);
  backend.Present();
  EXPECT_EQ(WindowPixel(10, 10), 0xFFFFFF55u);
  std::ifstream maps("/proc/self/maps");
  ASSERT_TRUE(maps.good());
  std::string line;
  while (std::getline(maps, line)) {
    for (const char* gl : {"libGL", "libEGL", "libOpenGL", "libLLVM", "_dri.so", "libgallium"})
      EXPECT_EQ(line.find(gl), std::string::npos) << line;
  }
}

TEST_F(SdlWindow, KeysFillTheKeyBufferAndShiftState) {
  static std::vector<HOST_INPUT> seen;
  seen.clear();
  HostHooks().input = {[](void*, const HOST_INPUT& input) { seen.push_back(input); }, nullptr};
  SDL_Event e{};
  auto text = [&](const char* typed) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof t.text.text, "%s", typed);
    Push(t);
  };
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  // A key that types a character leaves it to the text event that follows it.
  e.key.keysym.scancode = SDL_SCANCODE_A;
  e.key.keysym.mod = KMOD_LSHIFT;
  Push(e);
  text("A");
  e.key.keysym.scancode = SDL_SCANCODE_LEFT;
  e.key.keysym.mod = KMOD_NUM;
  Push(e);
  e.key.keysym.scancode = SDL_SCANCODE_KP_7;
  Push(e);
  text("7");
  e.key.keysym.scancode = SDL_SCANCODE_INSERT;
  e.key.keysym.mod = KMOD_NONE;
  Push(e);
  // The layout's characters, a dead key's result among them; control characters are left out.
  text("\xC3\xA9\xE2\x82\xAC\x01");
  e.key.keysym.scancode = SDL_SCANCODE_LCTRL;  // a modifier alone only changes the state
  e.key.keysym.mod = KMOD_LCTRL;
  Push(e);
  backend.Pump();
  struct Want {
    uint16_t key;
    char32_t character;
  };
  const Want want[] = {{0x1E41, U'A'},  {KEY_LEFT, 0},  {0x0837, U'7'},
                       {KEY_INSERT, 0}, {0, U'\u00E9'}, {0, U'\u20AC'}};
  for (const Want& w : want) {
    uint16_t key = 0xFFFF;
    char32_t character = 0xFFFF;
    ASSERT_TRUE(KeyBufferTake(key, character));
    EXPECT_EQ(key, w.key);
    EXPECT_EQ(character, w.character);
  }
  EXPECT_EQ(KeyBufferGet(), 0);
  EXPECT_EQ(KeyShiftState(), SHIFT_CTRL | SHIFT_INSERT);
  e.type = SDL_KEYUP;
  e.key.keysym.mod = KMOD_NONE;
  Push(e);
  backend.Pump();
  EXPECT_EQ(KeyShiftState(), SHIFT_INSERT);  // Insert stays toggled
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].kind, HOST_INPUT_KEY);
  EXPECT_EQ(seen[0].key, 0x1E41);
  EXPECT_EQ(seen[3].key, KEY_INSERT);
  EXPECT_EQ(seen[5].character, U'\u20AC');
}

TEST_F(SdlWindow, MouseFeedsTheKitMouseAndTouchesInTouchMode) {
  static std::vector<HOST_INPUT> seen;
  seen.clear();
  HostHooks().input = {[](void*, const HOST_INPUT& input) { seen.push_back(input); }, nullptr};
  PushMotion(201, 101);  // window pixels: surface (100, 50) at scale 2
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 201, 101);
  backend.Pump();
  EXPECT_EQ(kit_mouse.x, 100);
  EXPECT_EQ(kit_mouse.y, 50);
  EXPECT_EQ(kit_mouse.buttons, 2);
  EXPECT_FALSE(HostTouchPanel().Touching());

  // Touch mode: the left button is a finger.
  BACKEND_REQUEST touch;
  touch.mouse_is_touch = true;
  backend.SetRequest(touch);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 60);
  backend.Pump();
  EXPECT_EQ(kit_mouse.buttons, 3);
  EXPECT_TRUE(HostTouchPanel().Touching());
  TOUCH_REGS regs = PollPanel();
  EXPECT_EQ(regs.ax, 1);
  EXPECT_EQ(regs.bx, 20);
  EXPECT_EQ(regs.cx, 30);
  EXPECT_EQ(regs.dx, 0);
  PushMotion(1000, 62);  // off the picture: clamped to its edge
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1000, 62);
  backend.Pump();
  EXPECT_EQ(kit_mouse.buttons, 2);
  EXPECT_FALSE(HostTouchPanel().Touching());
  regs = PollPanel();  // the move, then the lift where it ended
  EXPECT_EQ(regs.bx, 159);
  EXPECT_EQ(regs.cx, 31);
  EXPECT_EQ(regs.dx, 0);
  regs = PollPanel();
  EXPECT_EQ(regs.bx, 159);
  EXPECT_EQ(regs.cx, 31);
  EXPECT_EQ(regs.dx, 1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].kind, HOST_INPUT_TOUCH);
  EXPECT_EQ(seen[1].kind, HOST_INPUT_TOUCH);
  EXPECT_EQ(seen[1].x, 159);
  EXPECT_EQ(seen[2].kind, HOST_INPUT_LIFT);
}

// Live: clicks made through the display server (xdotool's press and release come in one
// batch), read by the mouse device and routed by the kernel, each seen as a press and a release.
TEST_F(SdlWindow, InstantClicksOfTheDisplayServerAreEachSeen) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xdotool";
  KERNEL kernel(16, 32);
  kernel.AddDevice(new METAGRAPHICS_MOUSE(KIT_MOUSE_HOST));
  int presses = 0, releases = 0;
  auto* w = new TEST_WINDOW("w", {0, 0, 160, 120});
  w->on_event = [&](EVENT& e) -> int16_t {
    if (e.code == EV_POINTER_BUTTON) ++(e.value ? presses : releases);
    return -1;
  };
  kernel.OpenWindow(w);
  const std::string click = "xdotool search --pid " + std::to_string(getpid()) +
                            " | head -1 | xargs -I{} xdotool mousemove --window {} 80 60 click 1";
  for (int i = 1; i <= 8; ++i) {
    ASSERT_EQ(std::system(click.c_str()), 0);
    // The server may take a while to deliver under load (a sanitizer build beside other tests);
    // a click it lost never comes.
    for (int wait = 0; wait < 100 && (presses < i || releases < i); ++wait) {
      sdl->Delay(20);
      backend.Pump();
      Settle(kernel);
    }
  }
  EXPECT_EQ(presses, 8);
  EXPECT_EQ(releases, 8);
}

TEST_F(SdlWindow, FingersTouchTheHostPanel) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  Push(e);
  e.tfinger.fingerId = 8;  // a second finger is not followed
  e.tfinger.x = 0.9f;
  Push(e);
  e.type = SDL_FINGERUP;
  Push(e);
  backend.Pump();
  EXPECT_TRUE(HostTouchPanel().Touching());
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.5f;
  Push(e);
  backend.Pump();
  EXPECT_FALSE(HostTouchPanel().Touching());
  TOUCH_REGS regs = PollPanel();
  EXPECT_EQ(regs.ax, 1);
  EXPECT_EQ(regs.bx, 80);
  EXPECT_EQ(regs.cx, 30);
  EXPECT_EQ(regs.dx, 0);
  EXPECT_EQ(PollPanel().dx, 1);
}

TEST_F(SdlWindow, ClosingTheWindowQuitsTheKernel) {
  KERNEL kernel(16, 32);
  SDL_Event e{};
  e.type = SDL_QUIT;
  sdl->PushEvent(&e);
  HostHooks().pump = {[](void* b) { static_cast<SDL_BACKEND*>(b)->Pump(); }, &backend};
  kernel.Poll(1);
  EXPECT_EQ(kernel.quit, 1);
}

class SdlStart : public QOR_TEST {};

TEST_F(SdlStart, StartGraphicsOpensTheWindowAndStopClosesIt) {
  [[maybe_unused]] DISPLAY_LIBRARIES_OWN_ALLOCATIONS quiet;
  SKIP_WITHOUT_DISPLAY();
  const char* argv[] = {"qordemo", "-sdl", "-scale=1", "-time=07:15:00"};
  int16_t display = KIT_DRIVER_NONE, mouse = 0;
  COMMAND_LINE_OPTIONS options;
  ASSERT_EQ(ReadSwitches(4, argv, options, display, mouse), 0);
  ASSERT_EQ(StartBackend(display, options.Request()), 0);
  EXPECT_NE(kit_surface, nullptr);
  EXPECT_NE(kit_host, nullptr);
  EXPECT_TRUE(HostHooks().pump);
  EXPECT_TRUE(HostHooks().idle);
  EXPECT_EQ(GetTouchVector(HOST_TOUCH_VECTOR), &HostTouchPanel());
  EXPECT_FALSE(HostClockIsVirtual());
  EXPECT_EQ(HostTime().hour, 7);  // a running clock from -time
  HostIdle(1);
  kit_host->Wait(1);
  StopBackend();
  EXPECT_EQ(kit_surface, nullptr);
  EXPECT_EQ(kit_host, nullptr);
  EXPECT_FALSE(HostHooks().pump);
  EXPECT_FALSE(HostHooks().idle);
}

class SdlMouse : public QOR_TEST {};

// The mouse as the pointer, through the whole path: SDL2's events taken in by the backend, the
// kit's mouse, the mouse device's polls and the kernel's routing to the window under the
// pointer. A click whose press and release arrive in one batch (a touchpad tap) is seen as a
// press and then a release, as is every click of a quick double click. Off screen, so that it
// runs everywhere.
TEST_F(SdlMouse, EveryPressAndReleaseReachesTheWindow) {
  [[maybe_unused]] DISPLAY_LIBRARIES_OWN_ALLOCATIONS quiet;
  const SDL_API* sdl = Sdl();
  if (!sdl) GTEST_SKIP() << SdlLoadError();
  ENV_SETTING x11("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
  ENV_SETTING driver("SDL_VIDEODRIVER", "offscreen");
  BACKEND_REQUEST request;
  request.scale = 1;
  ASSERT_EQ(StartBackend(KIT_DRIVER_SDL, request), 0) << sdl->GetError();
  {
    KERNEL kernel(16, 32);
    auto* mouse = new METAGRAPHICS_MOUSE(KIT_MOUSE_HOST);
    kernel.AddDevice(mouse);
    std::vector<std::string> seen;
    auto* w = new TEST_WINDOW("w", {0, 0, 200, 100});
    w->on_event = [&](EVENT& e) -> int16_t {
      if (e.code == EV_POINTER_BUTTON)
        seen.push_back(std::to_string(e.value) + "@" + std::to_string(e.x) + "," +
                       std::to_string(e.y));
      return -1;
    };
    kernel.OpenWindow(w);
    auto button = [&](uint32_t type, int x, int y) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
      sdl->PushEvent(&e);
    };
    auto settle = [&] { Settle(kernel); };
    settle();
    button(SDL_MOUSEBUTTONDOWN, 40, 30);
    button(SDL_MOUSEBUTTONUP, 40, 30);
    settle();
    EXPECT_EQ(seen, (std::vector<std::string>{"1@40,30", "0@40,30"}));
    seen.clear();
    // Two clicks in one batch, the second elsewhere.
    button(SDL_MOUSEBUTTONDOWN, 50, 20);
    button(SDL_MOUSEBUTTONUP, 50, 20);
    button(SDL_MOUSEBUTTONDOWN, 60, 25);
    button(SDL_MOUSEBUTTONUP, 61, 25);
    settle();
    EXPECT_EQ(seen, (std::vector<std::string>{"1@50,20", "0@50,20", "1@60,25", "0@61,25"}));
    EXPECT_EQ(kit_mouse.change_count, 0);
  }
  StopBackend();
}

TEST_F(SdlStart, WithoutADisplayServerNoWindowUnlessAnInvisibleOneIsAskedFor) {
  [[maybe_unused]] DISPLAY_LIBRARIES_OWN_ALLOCATIONS quiet;
  const SDL_API* sdl = Sdl();
  if (!sdl) GTEST_SKIP() << SdlLoadError();
  ENV_SETTING x11("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
  {
    ENV_SETTING driver("SDL_VIDEODRIVER", nullptr);
    EXPECT_FALSE(DisplayReachable());
    const int16_t result = StartBackend(KIT_DRIVER_SDL, {});
    if (result == 0) {
      // A console whose graphics device we may open shows the window there; what must not
      // happen is a window on the invisible drivers SDL2 falls back on.
      const std::string driver = sdl->GetCurrentVideoDriver();
      EXPECT_NE(driver, "offscreen");
      EXPECT_NE(driver, "dummy");
      StopBackend();
    } else {
      EXPECT_EQ(result, KIT_ERROR_OPEN);
      EXPECT_EQ(kit_surface, nullptr);
      EXPECT_EQ(kit_host, nullptr);
    }
    EXPECT_EQ(sdl->WasInit(0), 0u);  // nothing of SDL2 left running
  }
  {
    // Asked for by name, the off-screen driver is what the user wants.
    ENV_SETTING driver("SDL_VIDEODRIVER", "offscreen");
    ASSERT_EQ(StartBackend(KIT_DRIVER_SDL, {}), 0) << sdl->GetError();
    EXPECT_STREQ(sdl->GetCurrentVideoDriver(), "offscreen");
    StopBackend();
    EXPECT_EQ(sdl->WasInit(0), 0u);
  }
}

}  // namespace
