/*
 * The input sample window stacks a label above each field along one left margin. Two text fields
 * edit the window's character arrays in place. Four number fields edit its int, long and double
 * members through pointers, each with its own picture string, and the last two share double_value.
 * An OPTION command posts a close request; every other event goes to WINDOW.
 */
#include "demo/sample_input.h"

#include "demo/help_texts.h"
#include "demo/option_button.h"
#include "demo/sample_parts.h"
#include "qor/controls/field.h"
#include "qor/controls/label.h"
#include "qor/kernel/kernel.h"

using namespace qor;

namespace {

constexpr uint16_t LABEL_SCHEME = 6;
constexpr uint16_t LABEL_STYLE = 0x1041;  // visible, auto-delete, left edge on the point
constexpr uint16_t FIELD_SCHEME = 7;
constexpr uint16_t FIELD_STYLE = 0x1CC1;  // sunken, opaque, sensitive, visible, auto-delete
constexpr int16_t LEFT = 20;

}  // namespace

INPUT_WINDOW::INPUT_WINDOW() {
  DressSampleWindow(*this, INPUT_WINDOW_WIDTH, INPUT_WINDOW_HEIGHT, SAMPLE_SCHEME, "Input Fields");
  Add(new LABEL(LEFT, 10, LABEL_SCHEME, "Program Name:", 0, 0, LABEL_STYLE));
  // Both length arguments are INPUT_TEXT_LENGTH, one less than the size of the arrays they edit.
  Add(new FIELD(LEFT, 25, FIELD_SCHEME, program_name, 0, INPUT_TEXT_LENGTH, INPUT_TEXT_LENGTH,
                nullptr, FIELD_STYLE));
  Add(new LABEL(LEFT, 45, LABEL_SCHEME, "Cost:", 0, 0, LABEL_STYLE));
  Add(new FIELD(LEFT, 60, FIELD_SCHEME, cost, 0, INPUT_TEXT_LENGTH, INPUT_TEXT_LENGTH, nullptr,
                FIELD_STYLE));
  Add(new LABEL(LEFT, 80, LABEL_SCHEME, "Integer:", 0, 0, LABEL_STYLE));
  // Each label sits 15 pixels above its field and each pair 35 pixels below the last: labels at
  // 10, 45, 80, fields at 25, 60, 95.
  Add(new FIELD(LEFT, 95, FIELD_SCHEME, &int_value, "9999", 0, FIELD_STYLE));
  Add(new LABEL(LEFT, 115, LABEL_SCHEME, "Long:", 0, 0, LABEL_STYLE));
  Add(new FIELD(LEFT, 130, FIELD_SCHEME, &long_value, "99999999", 0, FIELD_STYLE));
  Add(new LABEL(LEFT, 150, LABEL_SCHEME, "Double (fixed decimal point):", 0, 0, LABEL_STYLE));
  // The two picture strings have the same length, one with a fixed point position and one without
  // a point.
  Add(new FIELD(LEFT, 165, FIELD_SCHEME, &double_value, "9999999.9999", 0, FIELD_STYLE));
  Add(new LABEL(LEFT, 185, LABEL_SCHEME, "Double (floating decimal point):", 0, 0, LABEL_STYLE));
  Add(new FIELD(LEFT, 200, FIELD_SCHEME, &double_value, "999999999999", 0, FIELD_STYLE));
  Add(MakeCloseOption(200, 220, "Ok"));
}

int16_t INPUT_WINDOW::HandleEvent(EVENT& event) {
  if (event.code != CMD_OPTION) return WINDOW::HandleEvent(event);
  the_kernel->PostCloseWindow(this);
  return 1;
}
