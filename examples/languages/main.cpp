// languages: a museum's check-in screen in four languages. The visitor picks English, Deutsch,
// Polski or Ελληνικά, types a name on the keyboard on the screen, and buys a ticket at 12,50 €.
// Every text is UTF-8 in the source; the installed fonts draw Latin, Greek and Cyrillic letters
// and the euro sign.

#include <cstdint>
#include <cstdio>

#include <qor/qor.h>

using namespace qor;

constexpr uint16_t CMD_LANGUAGE = FIRST_APP_EVENT_CODE;  // argument: the language's index
constexpr uint16_t CMD_BUY = FIRST_APP_EVENT_CODE + 1;

struct LANGUAGE {
  const char* button;   // the language's own name
  const char* welcome;  // the heading
  const char* name;     // the name field's label
  const char* price;    // the ticket's price, as the language writes it
  const char* thanks;   // a printf format for the visitor's name
};

// clang-format off
const LANGUAGE LANGUAGES[] = {
    {"English",  "Welcome to the museum",   "Your name:", "Ticket: €12.50",     "Thank you, %s!"},
    {"Deutsch",  "Willkommen im Museum",    "Ihr Name:",  "Eintritt: 12,50 €",  "Danke, %s!"},
    {"Polski",   "Witamy w muzeum",         "Imię:",      "Bilet: 12,50 €",     "Dziękujemy, %s!"},
    {"Ελληνικά", "Καλώς ήρθατε στο μουσείο", "Όνομα:",    "Εισιτήριο: 12,50 €", "Ευχαριστούμε, %s!"},
};
// clang-format on
constexpr int16_t LANGUAGE_COUNT = 4;

// Room for the name: 24 characters of any script, up to four bytes each in UTF-8.
constexpr int16_t NAME_CHARS = 24;
constexpr int16_t NAME_BYTES = NAME_CHARS * 4 + 1;

class CHECK_IN_WINDOW : public WINDOW {
 public:
  CHECK_IN_WINDOW(int16_t font, int16_t big_font) : WINDOW(gRECT{20, 10, 620, 300}) {
    scheme = the_kernel->GetScheme(SCHEME_WINDOW);
    SetFrame(new THREE_D_BORDER(SCHEME_FRAME));
    Add(new TITLE_BAR(SCHEME_TITLE, "Museum", font, STYLE_RAISED));
    for (int16_t i = 0; i < LANGUAGE_COUNT; ++i) {
      const int16_t left = int16_t(15 + i * 142);
      Add(new COMBO_BUTTON(gRECT{left, 8, int16_t(left + 132), 48}, SCHEME_BUTTON,
                           LANGUAGES[i].button, font, STYLE_PUSH_BUTTON, CMD_LANGUAGE, i));
    }
    // Labels keep their own copies, so that a new language's text can replace the old.
    const uint16_t text_style = STYLE_TEXT | LF_LEFT | OF_OWN_TEXT;
    welcome = new LABEL(15, 58, SCHEME_LABEL, "", big_font, 0, text_style);
    name_label = new LABEL(15, 100, SCHEME_LABEL, "", font, 0, text_style);
    name_field = new FIELD(160, 100, SCHEME_FIELD, name, font, NAME_CHARS, NAME_CHARS, nullptr,
                           STYLE_FIELD);
    name_field->SetBufferSize(NAME_BYTES);
    price = new LABEL(15, 140, SCHEME_LABEL, "", font, 0, text_style);
    thanks = new LABEL(220, 190, SCHEME_LABEL, "", font, 0, text_style);
    Add(welcome).Add(name_label).Add(name_field).Add(price);
    Add(new COMBO_BUTTON(gRECT{15, 180, 200, 225}, SCHEME_BUTTON, "OK  12,50 €", font,
                         STYLE_PUSH_BUTTON, CMD_BUY, 0));
    Add(thanks);
    Show(0);
  }

  int16_t HandleEvent(EVENT& event) override {
    // Buttons post on the press (aux 1) and on the release (aux 0): the press acts.
    if (event.code == CMD_LANGUAGE && event.aux != 0) {
      Show(event.value);
      return 1;
    }
    if (event.code == CMD_BUY && event.aux != 0) {
      char text[160];
      std::snprintf(text, sizeof text, LANGUAGES[language].thanks, name);
      thanks->SetText(text, nullptr);
      return 1;
    }
    return WINDOW::HandleEvent(event);
  }

  const char* ClassName() const override { return "CHECK_IN_WINDOW"; }

 private:
  void Show(int16_t index) {
    if (index < 0 || index >= LANGUAGE_COUNT) return;
    language = index;
    const LANGUAGE& l = LANGUAGES[index];
    welcome->SetText(l.welcome, nullptr);
    name_label->SetText(l.name, nullptr);
    price->SetText(l.price, nullptr);
    thanks->SetText("", nullptr);
  }

  int16_t language = 0;
  char name[NAME_BYTES] = "";
  LABEL *welcome, *name_label, *price, *thanks;
  FIELD* name_field;
};

int main(int argc, char** argv) {
  APPLICATION_OPTIONS options;
  options.title = "Languages";
  options.fonts = {"SYSTEM72.FNT", "SYSTEM96.FNT"};
  options.screen_keyboard = true;  // the visitor has no other keyboard
  APPLICATION app(argc, argv, options);
  if (!app.Ready()) return app.Status();
  app.Open(new CHECK_IN_WINDOW(app.Font(0), app.Font(1)));
  return app.Run();
}
