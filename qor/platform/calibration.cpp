#include "qor/platform/calibration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "qor/platform/host_files.h"
#include "qor/platform/host_state.h"
#include "qor/platform/quote.h"

namespace qor {

namespace {

constexpr const char* UDEV_PROPERTY = "LIBINPUT_CALIBRATION_MATRIX";
constexpr size_t MAX_FILE_SIZE = 64 * 1024;
// Below this the matrix squeezes the panel so flat that no touch could be told from its
// neighbours: a mistake, not a calibration.
constexpr double MIN_DETERMINANT = 1e-6;

// Solves the 3 x 3 system a * x = b by Gaussian elimination with partial pivoting; false when
// it is singular.
bool Solve3(double a[3][3], double b[3], double x[3]) {
  for (int col = 0; col < 3; ++col) {
    int pivot = col;
    for (int row = col + 1; row < 3; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    if (std::fabs(a[pivot][col]) < 1e-12) return false;
    for (int k = 0; k < 3; ++k) std::swap(a[col][k], a[pivot][k]);
    std::swap(b[col], b[pivot]);
    for (int row = col + 1; row < 3; ++row) {
      const double factor = a[row][col] / a[col][col];
      for (int k = col; k < 3; ++k) a[row][k] -= factor * a[col][k];
      b[row] -= factor * b[col];
    }
  }
  for (int row = 2; row >= 0; --row) {
    double sum = b[row];
    for (int k = row + 1; k < 3; ++k) sum -= a[row][k] * x[k];
    x[row] = sum / a[row][row];
  }
  return true;
}

// The words of the text with the line each is on, comments and the udev decoration taken off.
struct WORD {
  std::string text;
  int line;
};

std::vector<WORD> Words(const std::string& text) {
  std::vector<WORD> words;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    const size_t name = line.find(UDEV_PROPERTY);
    if (name != std::string::npos) {
      const size_t equals = line.find('=', name);
      line.erase(0, equals == std::string::npos ? line.size() : equals + 1);
    }
    for (char& c : line)
      if (c == '"') c = ' ';
    std::istringstream fields(line);
    std::string word;
    while (fields >> word) words.push_back({word, number});
  }
  return words;
}

}  // namespace

const char* CalibrationProblem(const CALIBRATION& c) {
  // Products of numbers that are finite may not be: 1e200 * 1e200 is infinite, and the
  // difference of two infinities is NaN, which no comparison would catch.
  const double determinant = c.m[0] * c.m[4] - c.m[1] * c.m[3];
  if (!std::isfinite(determinant))
    return "the matrix's numbers are too large (a * e - b * d overflows)";
  if (std::fabs(determinant) < MIN_DETERMINANT)
    return "the matrix maps the whole panel onto a line (a * e - b * d is 0)";
  return nullptr;
}

void CALIBRATION::Apply(double panel_x, double panel_y, double& screen_x, double& screen_y) const {
  screen_x = m[0] * panel_x + m[1] * panel_y + m[2];
  screen_y = m[3] * panel_x + m[4] * panel_y + m[5];
}

bool CALIBRATION::IsIdentity() const {
  return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 0 && m[4] == 1 && m[5] == 0;
}

bool MedianReading(std::vector<double> xs, std::vector<double> ys, double& x, double& y) {
  if (xs.empty() || xs.size() != ys.size()) return false;
  auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  };
  x = median(xs);
  y = median(ys);
  return true;
}

bool FitCalibration(const std::vector<CALIBRATION_SAMPLE>& samples, CALIBRATION& out) {
  if (samples.size() < 3) return false;
  // Normal equations: the same 3 x 3 matrix for both rows of the calibration.
  double ata[3][3] = {};
  double atx[3] = {}, aty[3] = {};
  for (const CALIBRATION_SAMPLE& s : samples) {
    const double row[3] = {s.panel_x, s.panel_y, 1.0};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) ata[i][j] += row[i] * row[j];
      atx[i] += row[i] * s.screen_x;
      aty[i] += row[i] * s.screen_y;
    }
  }
  double copy[3][3];
  std::memcpy(copy, ata, sizeof copy);
  double x_row[3], y_row[3];
  if (!Solve3(copy, atx, x_row)) return false;
  std::memcpy(copy, ata, sizeof copy);
  if (!Solve3(copy, aty, y_row)) return false;
  CALIBRATION fitted;
  for (int i = 0; i < 3; ++i) {
    fitted.m[i] = x_row[i];
    fitted.m[3 + i] = y_row[i];
  }
  // Touches off one line may still fit a matrix that folds the panel onto one (the targets'
  // readings crossed over): the fit stands only when its file would load.
  std::string error;
  if (!ParseCalibration(FormatCalibration(fitted), fitted, error)) return false;
  out = fitted;
  return true;
}

bool ParseCalibration(const std::string& text, CALIBRATION& out, std::string& error) {
  const std::vector<WORD> words = Words(text);
  if (words.size() != 6) {
    const int line = words.empty() ? 1 : words[words.size() < 6 ? words.size() - 1 : 6].line;
    error = std::to_string(line) + ": expected six numbers (a b c d e f), found " +
            std::to_string(words.size());
    return false;
  }
  CALIBRATION parsed;
  for (int i = 0; i < 6; ++i) {
    const std::string& w = words[size_t(i)].text;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(w.c_str(), &end);
    if (end == w.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
      error = std::to_string(words[size_t(i)].line) + ": " + Quote(w) + " is not a number";
      return false;
    }
    parsed.m[i] = value;
  }
  const char* problem = CalibrationProblem(parsed);
  if (problem) {
    error = std::to_string(words.back().line) + ": " + problem;
    return false;
  }
  out = parsed;
  return true;
}

bool LoadCalibration(const std::string& path, CALIBRATION& out, std::string& error) {
  // Opened without waiting, so a FIFO without a writer cannot hold up the start; only a regular
  // file is read.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) {
    error = path + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  close(fd);
  if (!S_ISREG(st.st_mode)) {
    error = path + ": not a regular file; a calibration is a file of six numbers";
    return false;
  }
  std::string text;
  const int failure = HostReadFile(path, MAX_FILE_SIZE, text);
  if (failure == EFBIG) {
    error = path + ": longer than 64 KiB; a calibration is six numbers";
    return false;
  }
  if (failure != 0) {
    error = path + ": " + std::strerror(failure);
    return false;
  }
  if (!ParseCalibration(text, out, error)) {
    error = path + ":" + error;
    return false;
  }
  return true;
}

std::string FormatCalibration(const CALIBRATION& calibration) {
  char numbers[256];
  std::snprintf(numbers, sizeof numbers, "%.9g %.9g %.9g %.9g %.9g %.9g", calibration.m[0],
                calibration.m[1], calibration.m[2], calibration.m[3], calibration.m[4],
                calibration.m[5]);
  return numbers;
}

bool SaveCalibration(const std::string& path, const CALIBRATION& calibration, std::string& error) {
  const std::string text = "# touch calibration: " + std::string(UDEV_PROPERTY) + " a b c d e f\n" +
                           FormatCalibration(calibration) + "\n";
  // What is saved must load: a matrix every program would refuse is no calibration.
  CALIBRATION check;
  if (!ParseCalibration(text, check, error)) {
    error = Quote(path) + ": not saved: " + error.substr(error.find(' ') + 1);
    return false;
  }
  const bool written = HostWriteFile(path, [&text](FILE* file) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  });
  if (!written) error = Quote(path) + ": " + std::strerror(errno);
  return written;
}

std::string UdevCalibrationRule(const CALIBRATION& calibration) {
  return "ACTION==\"add|change\", KERNEL==\"event[0-9]*\", ENV{ID_INPUT_TOUCHSCREEN}==\"1\", "
         "ENV{" +
         std::string(UDEV_PROPERTY) + "}=\"" + FormatCalibration(calibration) + "\"";
}

const CALIBRATION& HostCalibration() {
  HOST_TOUCH& touch = Host().touch;
  return touch.calibration;
}

void SetHostCalibration(const CALIBRATION& calibration) {
  HOST_TOUCH& touch = Host().touch;
  touch.calibration = calibration;
}

}  // namespace qor
