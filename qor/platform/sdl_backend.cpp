#include "qor/platform/sdl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "qor/kit/driver.h"
#include "qor/kit/kit.h"
#include "qor/kit/utf8.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/palette_convert.h"
#include "qor/platform/rotation.h"
#include "qor/platform/sdl_api.h"
#include "qor/platform/sdl_scan_codes.h"
#include "qor/platform/sdl_video.h"
#include "qor/platform/touch.h"

namespace qor {

namespace {

// The backend the static hooks reach; one window at a time.
SDL_BACKEND* open_backend = nullptr;

constexpr uint64_t FRAME_MS = 16;  // longest time between two presents while the loop is busy

// Our pointer: an arrow with its hot spot at the tip (top left). 'X' outline, '.' fill, ' ' clear.
constexpr int POINTER_WIDTH = 11, POINTER_HEIGHT = 17;
constexpr const char* POINTER_ART[POINTER_HEIGHT] = {
    "X          ", "XX         ", "X.X        ", "X..X       ", "X...X      ", "X....X     ",
    "X.....X    ", "X......X   ", "X.......X  ", "X........X ", "X.....XXXXX", "X..X..X    ",
    "X.X X..X   ", "XX  X..X   ", "X    X..X  ", "     X..X  ", "      XX   ",
};

int16_t ClampToPanel(float v, int16_t limit) {
  return static_cast<int16_t>(std::clamp(std::floor(v), 0.0f, static_cast<float>(limit - 1)));
}

uint16_t ShiftStateOf(uint16_t mod, uint16_t previous) {
  uint16_t state = previous & SHIFT_INSERT;  // Insert is a toggle the keys keep, not a modifier
  if (mod & KMOD_RSHIFT) state |= SHIFT_RIGHT;
  if (mod & KMOD_LSHIFT) state |= SHIFT_LEFT;
  if (mod & KMOD_CTRL) state |= SHIFT_CTRL;
  if (mod & KMOD_ALT) state |= SHIFT_ALT;
  if (mod & KMOD_SCROLL) state |= SHIFT_SCROLL_LOCK;
  if (mod & KMOD_NUM) state |= SHIFT_NUM_LOCK;
  if (mod & KMOD_CAPS) state |= SHIFT_CAPS_LOCK;
  return state;
}

}  // namespace

void BuildPaletteTable(uint32_t table[16]) {
  for (int i = 0; i < 16; ++i) {
    table[i] = 0xFF000000u | static_cast<uint32_t>(KIT_PALETTE[i][0]) << 16 |
               static_cast<uint32_t>(KIT_PALETTE[i][1]) << 8 | KIT_PALETTE[i][2];
  }
}

namespace {

// One row through the table. Colour indexes are 0 to 15; the mask keeps a stray value inside
// the table.
void ConvertRow(const uint8_t* src, uint32_t* out, int width, const uint32_t table[16]) {
  for (int x = 0; x < width; ++x) out[x] = table[src[x] & 0x0F];
}

#if defined(QOR_HAVE_SSSE3_PATH)
// Sixteen pixels at a time through the palette's byte shuffles.
__attribute__((target("ssse3"))) void ConvertRowsSsse3(const uint8_t* src, int src_pitch,
                                                       uint32_t* out, int out_pitch, int width,
                                                       int rows, const uint32_t table[16]) {
  const PALETTE_SHUFFLE shuffle = MakePaletteShuffle(table);
  for (int row = 0; row < rows; ++row, src += src_pitch, out += out_pitch) {
    int x = 0;
    for (; x + 16 <= width; x += 16)
      ConvertSixteen(shuffle, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)), out + x);
    ConvertRow(src + x, out + x, width - x, table);
  }
}
#endif

}  // namespace

void ConvertSurfaceBox(const KIT_SURFACE& surface, const KIT_BOX& box, const uint32_t table[16],
                       uint32_t* dest, int dest_pitch) {
  const int16_t left = std::max<int16_t>(box.left, 0);
  const int16_t top = std::max<int16_t>(box.top, 0);
  const int16_t right = std::min(box.right, surface.Width());
  const int16_t bottom = std::min(box.bottom, surface.Height());
  if (right <= left || bottom <= top) return;
  const int width = right - left;
  const uint8_t* src = surface.Row(top) + left;
  uint32_t* out = dest + static_cast<ptrdiff_t>(top - box.top) * dest_pitch + (left - box.left);
#if defined(QOR_HAVE_SSSE3_PATH)
  if (HasSsse3()) {
    ConvertRowsSsse3(src, surface.Width(), out, dest_pitch, width, bottom - top, table);
    return;
  }
#endif
  for (int16_t y = top; y < bottom; ++y, src += surface.Width(), out += dest_pitch)
    ConvertRow(src, out, width, table);
}

bool PointerVisible(const KIT_MOUSE_STATE& mouse) {
  if (!mouse.shown) return false;
  if (!mouse.protect_active) return true;
  const KIT_BOX& p = mouse.protect;
  return !(mouse.x >= p.left && mouse.x < p.right && mouse.y >= p.top && mouse.y < p.bottom);
}

SDL_BACKEND::~SDL_BACKEND() {
  Close();
}

int16_t SDL_BACKEND::Open(KIT_SURFACE* target, int16_t factor, bool fullscreen) {
  if (!target || window || open_backend) return KIT_ERROR_OPEN;
  error.clear();
  sdl = Sdl();
  if (!sdl) return KIT_ERROR_LIBRARY;
  if (!SdlStartVideo(*sdl, &error)) return KIT_ERROR_OPEN;
  SetHints();
  surface = target;
  rotation = HostRotation();
  PanelSize(rotation, surface->Width(), surface->Height(), panel_width, panel_height);
  scale = FittingScale(factor);
  SDL_Surface* screen = MakeWindow(fullscreen);
  if (!screen) {
    Close();
    return KIT_ERROR_OPEN;
  }
  // SDL's KMS/DRM driver rebuilds its surfaces on the first present after a full-screen window
  // is made and shows the new, undrawn one; this present is the one it loses, not the picture's.
  sdl->FillRect(screen, nullptr, 0);
  const SDL_Rect whole{0, 0, screen->w, screen->h};
  sdl->UpdateWindowSurfaceRects(window, &whole, 1);
  // Characters come as text, through the host's keyboard layout, dead keys and compose: a key
  // that types a character leaves it to the text event (see Key).
  sdl->StartTextInput();
  DrawPointer();
  MapPalette();
  surface->MarkAllDirty();
  redraw = true;
  open_backend = this;
  return 0;
}

void SDL_BACKEND::SetHints() {
  // The hints come once the video system runs: a try that SdlStartVideo gave up on ends SDL2,
  // which forgets every hint.
  // The backend turns the mouse into touches itself (touch mode), and finger events must not
  // move the mouse as well.
  sdl->SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  sdl->SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The window surface stays the display server's shared image instead of a texture of a GL
  // renderer; the environment variable of the same name still overrides this.
  sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

int16_t SDL_BACKEND::FittingScale(int16_t factor) const {
  const int w = panel_width, h = panel_height;
  SDL_Rect bounds{};
  int fit = 1;
  if (sdl->GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w >= w && bounds.h >= h)
    fit = std::min(bounds.w / w, bounds.h / h);
  return static_cast<int16_t>(std::clamp<int>(factor > 0 ? factor : fit, 1, KIT_MAX_SCALE));
}

SDL_Surface* SDL_BACKEND::MakeWindow(bool fullscreen) {
  const int w = panel_width, h = panel_height;
  const Uint32 flags = fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  window = sdl->CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w * scale, h * scale, flags);
  SDL_Surface* screen = window ? sdl->GetWindowSurface(window) : nullptr;
  if (screen) {
    // The picture in the window's own 32-bit format copies into it row by row; another format
    // is converted by SDL on the way.
    const Uint32 format = screen->format->BytesPerPixel == 4 ? screen->format->format
                                                             : Uint32(SDL_PIXELFORMAT_ARGB8888);
    picture = sdl->CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    pointer = sdl->CreateRGBSurfaceWithFormat(0, POINTER_WIDTH, POINTER_HEIGHT, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
  }
  if (picture && pointer) return screen;
  // The window's size is the usual reason: SDL2 and the display server refuse very large ones.
  error = "cannot open a " + std::to_string(w * scale) + "x" + std::to_string(h * scale) +
          " window (the " + std::to_string(surface->Width()) + "x" +
          std::to_string(surface->Height()) + " screen at scale " + std::to_string(scale) +
          "): " + sdl->GetError();
  return nullptr;
}

void SDL_BACKEND::DrawPointer() {
  for (int y = 0; y < POINTER_HEIGHT; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pointer->pixels) +
                                                ptrdiff_t(y) * pointer->pitch);
    for (int x = 0; x < POINTER_WIDTH; ++x) {
      const char c = POINTER_ART[y][x];
      row[x] = c == 'X' ? 0xFF000000u : c == '.' ? 0xFFFFFFFFu : 0;
    }
  }
  sdl->SetSurfaceBlendMode(pointer, SDL_BLENDMODE_BLEND);
}

void SDL_BACKEND::MapPalette() {
  // The palette in the picture's format: the conversion writes the window's own pixels.
  BuildPaletteTable(palette);
  for (uint32_t& c : palette)
    c = sdl->MapRGB(picture->format, Uint8(c >> 16), Uint8(c >> 8), Uint8(c));
}

void SDL_BACKEND::Close() {
  if (pointer) sdl->FreeSurface(pointer);
  if (picture) sdl->FreeSurface(picture);
  // The window surface belongs to the window.
  if (window) sdl->DestroyWindow(window);
  pointer = picture = nullptr;
  if (window || surface) {
    window = nullptr;
    surface = nullptr;
    SdlStopVideo(*sdl);
  }
  if (open_backend == this) open_backend = nullptr;
}

void SDL_BACKEND::Upload(const KIT_BOX& box) {
  // Only the panel pixels that show the changed box are turned and converted.
  const KIT_BOX turned = PanelBox(rotation, surface->Width(), surface->Height(), box);
  if (turned.right <= turned.left || turned.bottom <= turned.top) return;
  uint32_t* at = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) +
                                             ptrdiff_t(turned.top) * picture->pitch) +
                 turned.left;
  TurnSurfaceBox(*surface, box, rotation, palette, at, picture->pitch / 4);
}

namespace {

// Copies `from` of a 32-bit surface to (x, y) of another in the same format, each pixel `scale`
// times along its row and each row `scale` times: SDL's general scaled blit takes several times
// as long for a whole factor. The target lies inside `to`.
void ScaleCopy(const SDL_Surface& source, const SDL_Rect& from, SDL_Surface& to, int x, int y,
               int scale) {
  const size_t bytes = size_t(from.w) * size_t(scale) * sizeof(uint32_t);
  for (int row = 0; row < from.h; ++row) {
    const uint32_t* src =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source.pixels) +
                                          ptrdiff_t(from.y + row) * source.pitch) +
        from.x;
    uint8_t* first =
        static_cast<uint8_t*>(to.pixels) + ptrdiff_t(y + row * scale) * to.pitch + ptrdiff_t(x) * 4;
    if (scale == 1) {
      std::memcpy(first, src, bytes);
      continue;
    }
    uint32_t* out = reinterpret_cast<uint32_t*>(first);
    for (int i = 0; i < from.w; ++i)
      for (int k = 0; k < scale; ++k) *out++ = src[i];
    for (int k = 1; k < scale; ++k) std::memcpy(first + ptrdiff_t(k) * to.pitch, first, bytes);
  }
}

}  // namespace

void SDL_BACKEND::CopyToWindow(const KIT_BOX& box, bool all) {
  SDL_Surface* screen = sdl->GetWindowSurface(window);
  if (!screen) return;
  SDL_Rect from{box.left, box.top, box.right - box.left, box.bottom - box.top};
  SDL_Rect to{offset_x + from.x * scale, offset_y + from.y * scale, from.w * scale, from.h * scale};
  if (all) {
    // Full screen shows the picture centred on black.
    sdl->FillRect(screen, nullptr, 0);
    from = {0, 0, panel_width, panel_height};
    to = {offset_x, offset_y, panel_width * scale, panel_height * scale};
  }
  if (from.w <= 0 || from.h <= 0) return;
  const bool inside =
      to.x >= 0 && to.y >= 0 && to.x + to.w <= screen->w && to.y + to.h <= screen->h;
  if (inside && screen->format->format == picture->format->format && !SDL_MUSTLOCK(screen)) {
    ScaleCopy(*picture, from, *screen, to.x, to.y, scale);
  } else {
    SDL_Rect target = to;  // the blits clip their target rectangle
    if (scale == 1)
      sdl->UpperBlit(picture, &from, screen, &target);
    else
      sdl->UpperBlitScaled(picture, &from, screen, &target);
  }
  if (all) {
    shown_count = 0;
    shown[shown_count++] = {0, 0, screen->w, screen->h};
  } else if (shown_count < MAX_SHOWN) {
    shown[shown_count++] = {to.x, to.y, to.w, to.h};
  } else {
    shown[0] = {0, 0, screen->w, screen->h};
  }
}

bool SDL_BACKEND::Render(const KIT_BOX* changed) {
  // The system cursor stands in for ours only while the mouse is a finger: then no pointer
  // device draws one.
  // A kiosk shows no pointer at all.
  const int system_cursor = request.mouse_is_touch && !request.kiosk ? SDL_ENABLE : SDL_DISABLE;
  if (sdl->ShowCursor(SDL_QUERY) != system_cursor) sdl->ShowCursor(system_cursor);
  SDL_Surface* screen = sdl->GetWindowSurface(window);
  if (!screen) return false;
  offset_x = std::max(0, (screen->w - panel_width * scale) / 2);
  offset_y = std::max(0, (screen->h - panel_height * scale) / 2);
  shown_count = 0;
  const KIT_BOX arrow_before =
      PanelBox(rotation, surface->Width(), surface->Height(),
               {pointer_x, pointer_y, int16_t(pointer_x + 1), int16_t(pointer_y + 1)});
  if (redraw) {
    CopyToWindow({}, true);
  } else {
    if (changed)
      CopyToWindow(PanelBox(rotation, surface->Width(), surface->Height(), *changed), false);
    // Where the pointer was, the picture comes back.
    if (pointer_drawn)
      CopyToWindow({arrow_before.left, arrow_before.top,
                    int16_t(std::min<int>(arrow_before.left + POINTER_WIDTH, panel_width)),
                    int16_t(std::min<int>(arrow_before.top + POINTER_HEIGHT, panel_height))},
                   false);
  }
  pointer_drawn = PointerVisible(kit_mouse);
  pointer_x = kit_mouse.x;
  pointer_y = kit_mouse.y;
  if (pointer_drawn) {
    int16_t px, py;
    LogicalToPanelPixel(rotation, surface->Width(), surface->Height(), pointer_x, pointer_y, px,
                        py);
    SDL_Rect at{offset_x + px * scale, offset_y + py * scale, POINTER_WIDTH * scale,
                POINTER_HEIGHT * scale};
    SDL_Rect target = at;
    sdl->UpperBlitScaled(pointer, nullptr, screen, &target);
    if (shown_count < MAX_SHOWN)
      shown[shown_count++] = {at.x, at.y, at.w, at.h};
    else
      shown[0] = {0, 0, screen->w, screen->h};
  }
  return true;
}

void SDL_BACKEND::Present() {
  if (!picture) return;
  bool changed = redraw;
  KIT_BOX box;
  const bool dirty = surface->TakeDirty(box);
  if (dirty) {
    Upload(box);
    changed = true;
  }
  const bool visible = PointerVisible(kit_mouse);
  if (visible != pointer_drawn ||
      (visible && (kit_mouse.x != pointer_x || kit_mouse.y != pointer_y)))
    changed = true;
  last_present = sdl->GetTicks64();
  if (!changed) return;
  if (!Render(dirty ? &box : nullptr)) return;
  // Only what changed goes to the display server; the rectangles are clipped to the window.
  SDL_Surface* screen = sdl->GetWindowSurface(window);
  SDL_Rect rects[MAX_SHOWN];
  int n = 0;
  for (int i = 0; i < shown_count; ++i) {
    const int x0 = std::max(shown[i].x, 0), y0 = std::max(shown[i].y, 0);
    const int x1 = std::min(shown[i].x + shown[i].w, screen ? screen->w : 0);
    const int y1 = std::min(shown[i].y + shown[i].h, screen ? screen->h : 0);
    if (x1 > x0 && y1 > y0) rects[n++] = {x0, y0, x1 - x0, y1 - y0};
  }
  if (n) sdl->UpdateWindowSurfaceRects(window, rects, n);
  redraw = false;
}

void SDL_BACKEND::Wait(int ms) {
  Present();
  if (ms > 0) sdl->Delay(static_cast<Uint32>(ms));
}

void SDL_BACKEND::Pump() {
  if (!picture) return;
  SDL_Event event;
  while (sdl->PollEvent(&event)) HandleEvent(event);
  if (sdl->GetTicks64() - last_present >= FRAME_MS) Present();
}

void SDL_BACKEND::Idle(int32_t ticks) {
  if (!picture) return;
  Present();
  const int64_t ms = std::clamp<int64_t>(TicksToMilliseconds(ticks), 0, 60000);
  SDL_Event event;
  if (sdl->WaitEventTimeout(&event, static_cast<int>(ms))) HandleEvent(event);
}

bool SDL_BACKEND::ReadPicture(std::vector<uint32_t>& pixels, int& width, int& height) {
  if (!picture) return false;
  KIT_BOX box;
  const bool dirty = surface->TakeDirty(box);
  if (dirty) Upload(box);
  if (!Render(dirty ? &box : nullptr)) return false;
  SDL_Surface* screen = sdl->GetWindowSurface(window);
  width = panel_width * scale;
  height = panel_height * scale;
  if (!screen || offset_x + width > screen->w || offset_y + height > screen->h) return false;
  pixels.assign(static_cast<size_t>(width) * height, 0);
  const uint8_t* at = static_cast<const uint8_t*>(screen->pixels) +
                      ptrdiff_t(offset_y) * screen->pitch +
                      ptrdiff_t(offset_x) * screen->format->BytesPerPixel;
  const bool ok = sdl->ConvertPixels(width, height, screen->format->format, at, screen->pitch,
                                     SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
  redraw = true;  // the picture was drawn but not shown
  return ok;
}

void SDL_BACKEND::ToSurface(float wx, float wy, int16_t& x, int16_t& y) const {
  // Window pixels to the panel's pixels (the picture may sit centred on a larger screen), then
  // the surface is the panel turned back.
  const int16_t px = ClampToPanel((wx - float(offset_x)) / float(scale), panel_width);
  const int16_t py = ClampToPanel((wy - float(offset_y)) / float(scale), panel_height);
  PanelToLogicalPixel(rotation, surface->Width(), surface->Height(), px, py, x, y);
}

void SDL_BACKEND::ToPicture(float fx, float fy, double& px, double& py) const {
  SDL_Surface* screen = window ? sdl->GetWindowSurface(window) : nullptr;
  const double w = double(panel_width) * scale, h = double(panel_height) * scale;
  if (!screen || w <= 0 || h <= 0) {
    px = fx;
    py = fy;
    return;
  }
  px = (double(fx) * screen->w - offset_x) / w;
  py = (double(fy) * screen->h - offset_y) / h;
}

void SDL_BACKEND::TouchAt(int16_t x, int16_t y) {
  HostTouchPanel().Touch(x, y);
}

void SDL_BACKEND::LiftAt(int16_t x, int16_t y) {
  HostTouchPanel().Lift();
}

void SDL_BACKEND::Key(const SDL_Event& event) {
  const SDL_Keysym& key = event.key.keysym;
  uint16_t state = ShiftStateOf(key.mod, KeyShiftState());
  KeySetShiftState(state);
  if (event.type != SDL_KEYDOWN) return;
  bool extended = false;
  const uint8_t scan = PcScanCode(key.scancode, extended);
  const uint16_t word = scan ? KeyWordForScan(scan, extended, state) : 0;
  if (!word) return;
  if (word == KEY_INSERT && !event.key.repeat) KeySetShiftState(state ^ SHIFT_INSERT);
  // A printable character without Ctrl or Alt arrives as text as well, in the user's layout;
  // taking the key too would type it twice.
  const uint8_t ch = word & 0xFF;
  if (ch >= 0x20 && ch < 0x7F && !(state & (SHIFT_CTRL | SHIFT_ALT))) return;
  KeyBufferPut(word);
}

// Typed text, UTF-8: one stroke per character.
void SDL_BACKEND::Text(const char* text) {
  const size_t size = strnlen(text, sizeof(SDL_TextInputEvent::text));
  char32_t code;
  for (size_t at = 0; at < size;) {
    at += Utf8Decode(text + at, size - at, code);
    if (code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0)) KeyBufferPutChar(code);
  }
}

void SDL_BACKEND::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      HostHooks().quit();
      break;
    case SDL_WINDOWEVENT:
      WindowChanged(event);
      break;
    case SDL_MOUSEMOTION:
      MouseMoved(event);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MouseButton(event);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Finger(event);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Key(event);
      break;
    case SDL_TEXTINPUT:
      Text(event.text.text);
      break;
    default:
      break;
  }
}

void SDL_BACKEND::WindowChanged(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      redraw = true;  // the window needs the picture again
      break;
    default:
      break;
  }
}

void SDL_BACKEND::MoveMouse(int wx, int wy, int16_t& x, int16_t& y) {
  ToSurface(static_cast<float>(wx), static_cast<float>(wy), x, y);
  kit_mouse.x = x;
  kit_mouse.y = y;
}

void SDL_BACKEND::MouseMoved(const SDL_Event& event) {
  if (event.motion.which == SDL_TOUCH_MOUSEID) return;
  int16_t x = 0, y = 0;
  MoveMouse(event.motion.x, event.motion.y, x, y);
  if (mouse_touching) TouchAt(x, y);
}

void SDL_BACKEND::MouseButton(const SDL_Event& event) {
  if (event.button.which == SDL_TOUCH_MOUSEID) return;
  int16_t x = 0, y = 0;
  MoveMouse(event.button.x, event.button.y, x, y);
  const uint16_t bit = event.button.button == SDL_BUTTON_LEFT     ? 1
                       : event.button.button == SDL_BUTTON_RIGHT  ? 2
                       : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                  : 0;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  kit_mouse.buttons = down ? kit_mouse.buttons | bit : kit_mouse.buttons & ~bit;
  if (bit) KitMouseButtonsChanged();
  if (bit == 1 && down && request.mouse_is_touch && !finger_down) {
    mouse_touching = true;
    TouchAt(x, y);
  } else if (bit == 1 && !down && mouse_touching) {
    mouse_touching = false;
    LiftAt(x, y);
  }
}

// One finger at a time, as the touch controller reports one point; its position in the window
// is taken relative to the picture.
void SDL_BACKEND::Finger(const SDL_Event& event) {
  if (event.type == SDL_FINGERDOWN) {
    if (finger_down || mouse_touching) return;
    finger_down = true;
    finger_id = event.tfinger.fingerId;
  } else if (!finger_down || event.tfinger.fingerId != finger_id) {
    return;
  }
  // The finger's position on the panel passes the calibration and the rotation.
  double px = 0, py = 0;
  ToPicture(event.tfinger.x, event.tfinger.y, px, py);
  int16_t x = 0, y = 0;
  if (event.type == SDL_FINGERUP) {
    finger_down = false;
    HostPanelPoint(px, py, surface->Width(), surface->Height(), x, y);
    LiftAt(x, y);
  } else {
    HostPanelTouch(px, py, surface->Width(), surface->Height(), x, y);
  }
}

}  // namespace qor
