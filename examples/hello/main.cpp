// hello: the smallest whole QOR program. A window counts the touches of its "Add 1" button in a
// numeric field; "Quit" ends the program.

#include <cstdint>

#include <qor/qor.h>

using namespace qor;

// The buttons' commands: codes from FIRST_APP_EVENT_CODE up are the program's own.
constexpr uint16_t CMD_ADD_ONE = FIRST_APP_EVENT_CODE;
constexpr uint16_t CMD_QUIT = FIRST_APP_EVENT_CODE + 1;

class HELLO_WINDOW : public WINDOW {
 public:
  explicit HELLO_WINDOW(int16_t font) : WINDOW(gRECT{0, 0, 300, 170}) {
    flags |= WF_CENTRED;
    scheme = the_kernel->GetScheme(SCHEME_WINDOW);
    SetFrame(new THREE_D_BORDER(SCHEME_FRAME));
    // The title bar first: it takes the top of the window and the children below are placed
    // from its bottom edge.
    Add(new TITLE_BAR(SCHEME_TITLE, "Hello", font, STYLE_RAISED));
    Add(new LABEL(30, 18, SCHEME_LABEL, "Count:", font, 0, STYLE_TEXT | LF_LEFT));
    // The field shows `count`, and a number typed into it is stored there too.
    count_field = new FIELD(140, 18, SCHEME_FIELD, &count, "99999", font, STYLE_FIELD);
    Add(count_field);
    Add(new COMBO_BUTTON(gRECT{20, 70, 135, 120}, SCHEME_BUTTON, "Add 1", font, STYLE_PUSH_BUTTON,
                         CMD_ADD_ONE, 0));
    Add(new COMBO_BUTTON(gRECT{155, 70, 270, 120}, SCHEME_BUTTON, "Quit", font, STYLE_PUSH_BUTTON,
                         CMD_QUIT, 0));
  }

  // A posted command comes to the top window. A button posts twice, on the press (aux is the
  // finger) and on the release (aux 0): one touch is one press, so only the press acts.
  int16_t HandleEvent(EVENT& event) override {
    if (event.code == CMD_ADD_ONE && event.aux != 0) {
      if (count < INT16_MAX) ++count;
      count_field->SetValue(nullptr, nullptr);  // shows `count` again
      return 1;
    }
    if (event.code == CMD_QUIT && event.aux != 0) {
      the_kernel->Post(EV_QUIT, 0);
      return 1;
    }
    return WINDOW::HandleEvent(event);
  }

  const char* ClassName() const override { return "HELLO_WINDOW"; }

 private:
  int16_t count = 0;  // lives as long as the window, as the field needs
  FIELD* count_field = nullptr;
};

int main(int argc, char** argv) {
  APPLICATION app(argc, argv, {.title = "Hello"});
  if (!app.Ready()) return app.Status();
  int16_t font = app.LoadFont("SYSTEM72.FNT");
  app.Open(new HELLO_WINDOW(font));  // the kernel owns the window from here
  return app.Run();
}
