// list_dialog: a scrolling list of a dozen menu items. Touching one opens a small dialog that
// names it; its "OK" button closes the dialog again.

#include <cstdint>

#include <qor/qor.h>

using namespace qor;

// The rows' texts. Labels keep a pointer to their text, not a copy: static texts outlive them.
const char* const MENU_ITEMS[] = {
    "Coffee", "Tea",   "Hot Chocolate", "Orange Juice", "Croissant",   "Bagel",
    "Muffin", "Toast", "Porridge",      "Pancakes",     "Fruit Salad", "Yoghurt",
};
constexpr int16_t MENU_ITEM_COUNT = sizeof MENU_ITEMS / sizeof MENU_ITEMS[0];

constexpr uint16_t CMD_OK = FIRST_APP_EVENT_CODE;

constexpr int16_t ROW_HEIGHT = 36;
constexpr int16_t ROWS_SHOWN = 6;

// The dialog: the chosen item's name and "OK". It is modal: while it is open, every touch
// comes to it, so the list behind it cannot be scrolled or pressed.
class ITEM_DIALOG : public WINDOW {
 public:
  ITEM_DIALOG(const char* item, int16_t font) : WINDOW(gRECT{0, 0, 220, 150}) {
    // Centred on the screen, with the usual frame and a title bar.
    flags |= WF_CENTRED | WF_MODAL;
    DressWindow(*this, "You chose", font);
    Add(new LABEL(gRECT{10, 10, 200, 40}, SCHEME_LABEL, item, font, STYLE_TEXT));
    Add(new COMBO_BUTTON(gRECT{60, 55, 150, 100}, SCHEME_BUTTON, "OK", font, STYLE_PUSH_BUTTON,
                         CMD_OK, 0));
  }

  // OK acts on its press; the window is deleted once closed (it is OF_AUTO_DELETE).
  int16_t HandleEvent(EVENT& event) override {
    if (event.code == CMD_OK && IsCommandPress(event)) {
      the_kernel->PostCloseWindow(this);
      return 1;
    }
    return WINDOW::HandleEvent(event);
  }

  const char* ClassName() const override { return "ITEM_DIALOG"; }
};

class MENU_WINDOW : public WINDOW {
 public:
  explicit MENU_WINDOW(int16_t font) : WINDOW(gRECT{0, 0, 280, 280}), font(font) {
    flags |= WF_CENTRED;
    DressWindow(*this, "Breakfast", font);
    // The list's sunken border takes a pixel on each side; the rest is exactly ROWS_SHOWN rows.
    auto* list = new VLIST(gRECT{10, 10, 260, 10 + ROWS_SHOWN * ROW_HEIGHT + 2}, SCHEME_LIST,
                           STYLE_SUNKEN_PANEL, -1, ROW_HEIGHT);
    // The bar docks to the list's right edge and scrolls it; the rows take what is left.
    list->Add(
        new SCROLL_BAR(SCHEME_SCROLL_BAR, SCHEME_BUTTON, SB_VERTICAL | SB_ATTACH, STYLE_PANEL));
    for (const char* text : MENU_ITEMS)
      list->AddItem(
          new LABEL(gRECT{0, 0, 0, 0}, SCHEME_LIST_ITEM, text, font, STYLE_TEXT | LF_LEFT));
    Add(list);
  }

  // The list posts EV_ITEM_SELECTED, with the row's index in x, for every press on a row.
  int16_t HandleEvent(EVENT& event) override {
    if (event.code != EV_ITEM_SELECTED) return WINDOW::HandleEvent(event);
    if (event.x >= 0 && event.x < MENU_ITEM_COUNT)
      the_kernel->OpenWindow(new ITEM_DIALOG(MENU_ITEMS[event.x], font));
    return 1;
  }

  const char* ClassName() const override { return "MENU_WINDOW"; }

 private:
  int16_t font;
};

int main(int argc, char** argv) {
  // Finger-sized controls: the scroll bar's arrows and the title bars are 32 pixels.
  APPLICATION app(argc, argv, {.title = "List", .control_width = 32, .control_height = 32});
  if (!app.Ready()) return app.Status();
  int16_t font = app.LoadFont("SYSTEM72.FNT");
  app.Open(new MENU_WINDOW(font));
  return app.Run();
}
