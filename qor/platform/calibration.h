#pragma once
// Touch calibration: a 2 x 3 affine matrix from the panel's normalised position (0..1 on each
// axis, as SDL reports fingers) to the normalised screen position, with the six numbers and the
// meaning of the LIBINPUT_CALIBRATION_MATRIX udev property:
//
//   screen_x = a * panel_x + b * panel_y + c
//   screen_y = d * panel_x + e * panel_y + f
//
// so one calibration serves this library and the system's other programs. The identity
// (1 0 0 0 1 0) leaves positions as the panel reports them.

#include <string>
#include <vector>

namespace qor {

struct CALIBRATION {
  double m[6] = {1, 0, 0, 0, 1, 0};  // a b c d e f

  // The normalised screen position of a normalised panel position.
  void Apply(double panel_x, double panel_y, double& screen_x, double& screen_y) const;
  bool IsIdentity() const;
};

// A pair of the fit: where the panel said the finger was, and where the target really is, both
// normalised.
struct CALIBRATION_SAMPLE {
  double panel_x, panel_y;
  double screen_x, screen_y;
};

// The median of a target's readings, axis by axis: one reading thrown far off by a noisy panel
// does not move it. Readings are given as x, y pairs; false when there are none.
bool MedianReading(std::vector<double> xs, std::vector<double> ys, double& x, double& y);

// The matrix that maps the panel positions onto the targets with the least squared error, as
// its file gives it back. False when the samples cannot fix it (fewer than three, or all on one
// line) or when what they fix is a matrix ParseCalibration refuses.
bool FitCalibration(const std::vector<CALIBRATION_SAMPLE>& samples, CALIBRATION& out);

// Why every program would refuse the matrix (it folds the panel onto a line, or its numbers
// overflow), or null: the rule a loaded calibration and one about to be saved both pass.
const char* CalibrationProblem(const CALIBRATION& calibration);
// Reads the six numbers from text: whitespace between them, optionally after
// "LIBINPUT_CALIBRATION_MATRIX=" and in double quotes, as the udev property is written; `#` starts
// a comment. False with "LINE: reason" in `error` for anything else, for numbers that are not
// finite, and for a matrix that folds the panel onto a line.
bool ParseCalibration(const std::string& text, CALIBRATION& out, std::string& error);
// Reads a calibration file (a regular file of at most 64 KiB); false with "FILE:LINE: reason" or
// "FILE: reason".
bool LoadCalibration(const std::string& path, CALIBRATION& out, std::string& error);
// The file's text: a comment line and the six numbers.
std::string FormatCalibration(const CALIBRATION& calibration);
// Writes the file through HostWriteFile, so a reader never finds half a calibration; a matrix
// that ParseCalibration would refuse is not written. False with a message in `error`.
bool SaveCalibration(const std::string& path, const CALIBRATION& calibration, std::string& error);
// The udev rule that applies the same matrix to every touch screen system-wide.
std::string UdevCalibrationRule(const CALIBRATION& calibration);

// The calibration the touch path applies to every finger (identity until set).
const CALIBRATION& HostCalibration();
void SetHostCalibration(const CALIBRATION& calibration);

}  // namespace qor
