/*
 * Holds each demo command's help text, indexed by command number, and looks one up, giving the
 * credit line at index 0 for any number outside the table.
 */
#include "demo/help_texts.h"

const char* const HELP_TEXTS[HELP_TEXT_COUNT] = {
    "QOR by the QOR developers",  // 25 characters: fits the main window's help bar
    "Exit from this demo.",
    "Cancel",
    "Keep changes",
    "Close window",
    "Sample dialog box",
    "Modify the background",
    "Text objects",
    "Buttons, Icons, Scrollbars",
    "Analog & digital clocks",
    "A Selection List",
    "Data entry fields",
    "Directory Dialog",
    "Point-Of-Sale Application",
};

const char* HelpText(int16_t index) {
  // Both bounds are checked, so an index of -1 or 14 yields entry 0.
  return index >= 0 && index < HELP_TEXT_COUNT ? HELP_TEXTS[index] : HELP_TEXTS[0];
}
