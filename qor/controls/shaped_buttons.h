#pragma once
// ARROW_BUTTON, STOP_BUTTON, ROUND_BUTTON and TRIANGLE_BUTTON: COMBO_BUTTONs whose face is an
// arrow (pentagon), an octagon, an ellipse or a triangle instead of a rectangle.
//
// Each computes its outline, and for the polygons an inner outline one bevel width inside, from
// its rectangle; the band between the two is painted in the scheme's light and dark colours so
// that the shape looks raised, or sunken while pressed. Text, icon, blinking, press logic and
// events are COMBO_BUTTON's; hit testing stays rectangular.

#include <cstdint>

#include "qor/controls/combo_button.h"
#include "qor/display/display_device.h"

namespace qor {

// The way the tip of an arrow or triangle points; any other value points right.
constexpr int16_t DIR_RIGHT = 0;
constexpr int16_t DIR_LEFT = 1;
constexpr int16_t DIR_UP = 2;
constexpr int16_t DIR_DOWN = 3;

class ARROW_BUTTON : public COMBO_BUTTON {
 public:
  static constexpr int16_t POINTS = 5;

  ARROW_BUTTON(const gRECT& rect, uint16_t scheme_id, int16_t direction, const char* text,
               int16_t font, uint16_t style, uint16_t command, int16_t argument);

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  // The shape leaves the rectangle's corners to what lies under it.
  gRECT OpaqueArea() const override { return {0, 0, 0, 0}; }
  void SetPressed(int16_t pressed) override;
  void DrawFrame() override;

  const char* ClassName() const override { return "ARROW_BUTTON"; }

  gPOINT outline[POINTS] = {};
  gPOINT inner_outline[POINTS] = {};
  int16_t direction;

 private:
  void Shape();
};

class STOP_BUTTON : public COMBO_BUTTON {
 public:
  static constexpr int16_t POINTS = 8;

  STOP_BUTTON(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font, uint16_t style,
              uint16_t command, int16_t argument);

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  // The shape leaves the rectangle's corners to what lies under it.
  gRECT OpaqueArea() const override { return {0, 0, 0, 0}; }
  void SetPressed(int16_t pressed) override;
  void DrawFrame() override;

  const char* ClassName() const override { return "STOP_BUTTON"; }

  int16_t inner_cut_x = 0;
  int16_t cut_x = 0;
  int16_t inner_cut_y = 0;
  int16_t cut_y = 0;
  gPOINT outline[POINTS] = {};
  gPOINT inner_outline[POINTS] = {};

 private:
  void Shape();
};

class ROUND_BUTTON : public COMBO_BUTTON {
 public:
  ROUND_BUTTON(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font,
               uint16_t style, uint16_t command, int16_t argument);

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  // The shape leaves the rectangle's corners to what lies under it.
  gRECT OpaqueArea() const override { return {0, 0, 0, 0}; }
  void SetPressed(int16_t pressed) override;
  void DrawFrame() override;

  const char* ClassName() const override { return "ROUND_BUTTON"; }

  gPOINT centre = {0, 0};
  int16_t radius_x = 0;
  int16_t radius_y = 0;
  int16_t ring_width;  // the kernel's bevel width when the button was made

 private:
  void Shape();
};

class TRIANGLE_BUTTON : public COMBO_BUTTON {
 public:
  static constexpr int16_t POINTS = 3;

  TRIANGLE_BUTTON(const gRECT& rect, uint16_t scheme_id, int16_t direction, const char* text,
                  int16_t font, uint16_t style, uint16_t command, int16_t argument);

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  // The shape leaves the rectangle's corners to what lies under it.
  gRECT OpaqueArea() const override { return {0, 0, 0, 0}; }
  void SetPressed(int16_t pressed) override;
  void DrawFrame() override;

  const char* ClassName() const override { return "TRIANGLE_BUTTON"; }

  gPOINT outline[POINTS] = {};
  gPOINT inner_outline[POINTS] = {};
  int16_t direction;
  int16_t apex_angle = 0;  // the full apex angle in degrees, about

 private:
  void Shape();
};

}  // namespace qor
