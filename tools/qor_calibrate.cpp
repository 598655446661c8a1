// qor-calibrate: touch calibration with a finger only. It shows a target near each corner and
// one in the centre, one at a time; each touch's readings while the finger is down give one
// position (their median, as resistive panels are noisy). A least-squares fit turns the five into
// a calibration matrix, which a last target checks: when it misses by more than a few pixels,
// the targets come again. The result is shown; "Save" writes the file (-calibration=FILE, else
// $QOR_CALIBRATION, else ./touch.cal) and prints the udev rule that applies the same matrix to
// the system's other programs.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <qor/platform/calibration.h>
#include <qor/platform/quote.h>
#include <qor/platform/rotation.h>
#include <qor/platform/touch.h>
#include <qor/qor.h>

using namespace qor;

namespace {

constexpr uint16_t CMD_SAVE = FIRST_APP_EVENT_CODE;
constexpr uint16_t CMD_AGAIN = FIRST_APP_EVENT_CODE + 1;

// Targets in fractions of the screen: the four corners, the centre, then the check.
constexpr double TARGETS[][2] = {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}, {0.5, 0.5}};
constexpr int FIT_TARGETS = 5;
constexpr double CHECK_TARGET[2] = {0.3, 0.7};
// A check further off than this means a touch went astray: the targets come again.
constexpr double MAX_CHECK_ERROR = 3.0;  // pixels
constexpr int16_t TARGET_RADIUS = 12, CROSS_ARM = 20;
constexpr const char* DEFAULT_FILE = "touch.cal";

int exit_status = 0;

// Where the calibration is written.
std::string CalibrationFile(const COMMAND_LINE_OPTIONS& switches) {
  if (!switches.calibration.empty()) return switches.calibration;
  const char* env = std::getenv("QOR_CALIBRATION");
  return env && *env ? env : DEFAULT_FILE;
}

// The pixel at a fraction of the screen.
gPOINT TargetPixel(const double at[2]) {
  const gRECT& s = the_display->screen;
  return {int16_t(at[0] * s.Width()), int16_t(at[1] * s.Height())};
}

// Where a logical pixel's centre lies on the panel's own picture, normalised: the calibration
// maps panel readings there, and the rotation then turns it onto the logical screen.
void PanelPosition(gPOINT p, double& x, double& y) {
  const gRECT& s = the_display->screen;
  const int16_t rotation = HostRotation();
  int16_t px, py, pw, ph;
  LogicalToPanelPixel(rotation, s.Width(), s.Height(), p.x, p.y, px, py);
  PanelSize(rotation, s.Width(), s.Height(), pw, ph);
  x = (px + 0.5) / pw;
  y = (py + 0.5) / ph;
}

// The result: the matrix, how close the check came, "Save" and "Again".
class RESULT_DIALOG : public WINDOW {
 public:
  RESULT_DIALOG(WINDOW* owner, const CALIBRATION& c, double error, int16_t font)
      : WINDOW(gRECT{0, 0, 360, 200}), owner(owner) {
    flags |= WF_CENTRED | WF_MODAL;
    scheme = the_kernel->GetScheme(SCHEME_WINDOW);
    SetFrame(new THREE_D_BORDER(SCHEME_FRAME));
    Add(new TITLE_BAR(SCHEME_TITLE, "Touch calibration", font, STYLE_RAISED));
    std::snprintf(check, sizeof check, "The check target was %.1f pixels off.", error);
    // The matrix a row a line, rounded so that it fits the dialog; the file keeps every digit.
    for (int row = 0; row < 2; ++row)
      std::snprintf(matrix[row], sizeof matrix[row], "%c: %.4f %.4f %.4f", row ? 'y' : 'x',
                    c.m[3 * row], c.m[3 * row + 1], c.m[3 * row + 2]);
    Add(new LABEL(gRECT{10, 8, 340, 32}, SCHEME_LABEL, check, font, STYLE_TEXT));
    Add(new LABEL(gRECT{10, 36, 340, 60}, SCHEME_LABEL, matrix[0], font, STYLE_TEXT));
    Add(new LABEL(gRECT{10, 60, 340, 84}, SCHEME_LABEL, matrix[1], font, STYLE_TEXT));
    Add(new COMBO_BUTTON(gRECT{30, 96, 160, 146}, SCHEME_BUTTON, "Save", font, STYLE_PUSH_BUTTON,
                         CMD_SAVE, 0));
    Add(new COMBO_BUTTON(gRECT{190, 96, 320, 146}, SCHEME_BUTTON, "Again", font, STYLE_PUSH_BUTTON,
                         CMD_AGAIN, 0));
  }
  // Commands reach the top window, this one; the calibration window behind acts on them.
  int16_t HandleEvent(EVENT& event) override {
    if (event.code == CMD_SAVE || event.code == CMD_AGAIN) return owner->HandleEvent(event);
    return WINDOW::HandleEvent(event);
  }

  const char* ClassName() const override { return "RESULT_DIALOG"; }

 private:
  WINDOW* owner;
  char matrix[2][80] = {};
  char check[64] = {};
};

// The whole screen: one target at a time, a line of instructions, and the readings of the
// finger while it is down.
class CALIBRATE_WINDOW : public WINDOW {
 public:
  CALIBRATE_WINDOW(int16_t font, std::string file)
      : WINDOW(the_display->screen), font(font), file(std::move(file)) {
    flags |= WF_OPAQUE;
    scheme = the_kernel->GetScheme(SCHEME_LIST_ITEM);
    const int16_t w = rect.Width(), h = rect.Height();
    SetText("Touch the centre of each target.");
    Add(new LABEL(gRECT{0, int16_t(h / 2 - 60), w, int16_t(h / 2 - 36)}, SCHEME_LIST_ITEM, text,
                  font, STYLE_TEXT));
  }

  int16_t HandleEvent(EVENT& event) override {
    switch (event.code) {
      case EV_POINTER_BUTTON:
        return event.value != 0 ? Press() : Lift();
      case EV_POINTER_MOVE:
      case EV_POINTER_HOLD:
        return down ? PR_GRAB : PR_HANDLED;
      case EV_REDRAW:
        // The kernel repaints what a closed dialog uncovered; the target is part of the window.
        WINDOW::HandleEvent(event);
        if (step <= FIT_TARGETS) DrawTarget(CurrentTarget());
        return 1;
      case CMD_SAVE:
        if (event.aux != 0) Save();
        return 1;
      case CMD_AGAIN:
        if (event.aux != 0) Restart("Touch the centre of each target again.");
        return 1;
      default:
        return WINDOW::HandleEvent(event);
    }
  }

  void Draw() override {
    WINDOW::Draw();
    if (step <= FIT_TARGETS) DrawTarget(CurrentTarget());
  }

  const char* ClassName() const override { return "CALIBRATE_WINDOW"; }
  const char* DumpText() const override { return text; }

 private:
  gPOINT CurrentTarget() const {
    return TargetPixel(step < FIT_TARGETS ? TARGETS[step] : CHECK_TARGET);
  }

  void DrawTarget(gPOINT p) {
    the_display->SetLineStyle(LINE_SOLID, LINE_THIN, -1);
    the_display->FrameEllipse(p, TARGET_RADIUS, TARGET_RADIUS, 4);
    the_display->DrawLine(int16_t(p.x - CROSS_ARM), p.y, int16_t(p.x + CROSS_ARM), p.y, 0);
    the_display->DrawLine(p.x, int16_t(p.y - CROSS_ARM), p.x, int16_t(p.y + CROSS_ARM), 0);
  }

  int16_t Press() {
    if (step > FIT_TARGETS) return PR_HANDLED;  // the result dialog is up
    down = true;
    return PR_GRAB;
  }

  int16_t Lift() {
    if (!down) return PR_HANDLED;
    down = false;
    // Every reading the panel gave while the finger was down, even those that moved it by less
    // than a pixel. A touch without readings (a script's `touch`, the mouse) measures nothing.
    std::vector<double> xs, ys;
    for (const PANEL_READING& r : PanelReadings()) {
      xs.push_back(r.x);
      ys.push_back(r.y);
    }
    CALIBRATION_SAMPLE sample{0, 0, 0, 0};
    if (!MedianReading(xs, ys, sample.panel_x, sample.panel_y)) return PR_HANDLED;
    PanelPosition(CurrentTarget(), sample.screen_x, sample.screen_y);
    if (step < FIT_TARGETS) {
      samples.push_back(sample);
      ++step;
      // A fit that every program would refuse (the touches lay on one line, or fold the panel
      // onto one) is never offered for saving.
      if (step == FIT_TARGETS && !FitCalibration(samples, fitted)) {
        Restart("Those touches do not fit together. Touch each target again.");
        return PR_HANDLED;
      }
      SetText(step < FIT_TARGETS ? "Touch the centre of each target."
                                 : "Touch this last target to check.");
    } else {
      Check(sample);
    }
    Redraw();
    return PR_HANDLED;
  }

  // The check target: where the fitted matrix puts its touch, in pixels from the target.
  void Check(const CALIBRATION_SAMPLE& sample) {
    double sx, sy, x, y;
    fitted.Apply(sample.panel_x, sample.panel_y, sx, sy);
    PanelToLogical(HostRotation(), sx, sy, x, y);
    const gPOINT target = CurrentTarget();
    const double error =
        std::hypot(x * rect.Width() - (target.x + 0.5), y * rect.Height() - (target.y + 0.5));
    if (error > MAX_CHECK_ERROR) {
      Restart("The check missed by more than a few pixels. Touch each target again.");
      return;
    }
    ++step;
    SetText("Done.");
    Draw();
    dialog = new RESULT_DIALOG(this, fitted, error, font);
    the_kernel->OpenWindow(dialog);
  }

  void Restart(const char* message) {
    if (dialog) the_kernel->PostCloseWindow(dialog);
    dialog = nullptr;
    step = 0;
    samples.clear();
    SetText(message);
    Redraw();
  }

  void Save() {
    std::string error;
    if (!SaveCalibration(file, fitted, error)) {
      std::fprintf(stderr, "qor-calibrate: %s\n", error.c_str());
      exit_status = EXIT_USAGE;
    } else {
      std::printf(
          "Saved %s.\nTo apply the same calibration system-wide, add this udev rule "
          "(for example to /etc/udev/rules.d/99-touch-calibration.rules):\n%s\n",
          Quote(file).c_str(), UdevCalibrationRule(fitted).c_str());
    }
    the_kernel->Post(EV_QUIT, 0);
  }

  void SetText(const char* message) { std::snprintf(text, sizeof text, "%s", message); }

  // Drawn at once unless the result covers it; its closing brings the window back.
  void Redraw() {
    if (!dialog) Draw();
  }

  int16_t font;
  int step = 0;  // 0..4 the fit's targets, 5 the check, 6 done
  bool down = false;
  std::vector<CALIBRATION_SAMPLE> samples;
  CALIBRATION fitted;
  RESULT_DIALOG* dialog = nullptr;  // the result, while it is open
  char text[96] = {};
  std::string file;  // where the calibration is written
};

}  // namespace

int main(int argc, char** argv) {
  APPLICATION_OPTIONS options;
  options.title = "Touch calibration";
  options.usage =
      "Shows targets to touch and writes the touch calibration to -calibration=FILE\n"
      "(else $QOR_CALIBRATION, else ./touch.cal). The touch screen is the pointer.";
  options.pointer = POINTER_CHOICE::TOUCH;
  // The panel is measured as it reads, not through the calibration being replaced.
  options.apply_calibration = false;
  APPLICATION app(argc, argv, options);
  if (!app.Ready()) return app.Status();
  const int16_t font = app.LoadFont("SYSTEM72.FNT");
  app.Open(new CALIBRATE_WINDOW(font, CalibrationFile(app.Switches())));
  const int status = app.Run();
  return status != 0 ? status : exit_status;
}
