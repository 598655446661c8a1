#pragma once
// The console's screen through the kernel's KMS/DRM interface: the first DRM device with a
// connected screen, shown in its preferred mode from one 32-bit dumb buffer that the caller
// draws into and flushes box by box. This file pair alone knows libdrm, which it loads at run
// time as the window backend loads SDL2, so the library links against neither and a run that
// never opens the console never maps it.
//
// The mode found is put back when the screen closes, and, through RestoreForSignal, by a stop
// signal that ends the program at once. When the program's terminal is a virtual terminal it
// is put in graphics mode with its keyboard off while the screen is open (the text console
// neither draws over the picture nor collects the keys), and handed back as it was.

#include <cstdint>
#include <string>

namespace qor {

class DRM_SCREEN {
 public:
  DRM_SCREEN() = default;
  ~DRM_SCREEN();
  DRM_SCREEN(const DRM_SCREEN&) = delete;
  DRM_SCREEN& operator=(const DRM_SCREEN&) = delete;

  // Opens /dev/dri/card0..15 in turn and takes the first with a connected screen: its mode,
  // a cleared (black) frame shown on it. False with one line in `error` saying what is missing
  // (libdrm, a DRM device, a connected screen, the right to set its mode), nothing left open.
  bool Open(std::string& error);
  // Puts back the mode and the terminal as they were found and frees the frame; harmless when
  // nothing is open.
  void Close();
  bool IsOpen() const { return frame != nullptr; }

  int Width() const { return width; }
  int Height() const { return height; }
  // The frame: 0x00RRGGBB pixels, Pitch() pixels a row, Width() x Height() shown.
  uint32_t* Frame() const { return frame; }
  int Pitch() const { return pitch; }
  // Tells the device that the box [left, right) x [top, bottom) of the frame changed; devices
  // that show the frame as it is written ignore it.
  void Flush(int left, int top, int right, int bottom);
  // "DEVICE, CONNECTOR WxH": what Open found, for messages.
  const std::string& Description() const { return description; }

  // Puts back the mode and the terminal of the open screen with system calls only, for a
  // signal handler; the screen stays open.
  static void RestoreForSignal();

 private:
  // A cleared 32-bit dumb buffer of the screen's size, added as a frame buffer and mapped as
  // Frame(). False with `error` set; what was made is freed by Close.
  bool MakeFrame(std::string& error);

  int fd = -1;
  uint32_t connector_id = 0, crtc_id = 0, fb_id = 0, handle = 0;
  uint32_t* frame = nullptr;
  size_t frame_size = 0;
  int width = 0, height = 0, pitch = 0;
  std::string description;
};

}  // namespace qor
