#include "qor/controls/file_picker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qor/controls/combo_button.h"
#include "qor/controls/scroll_bar.h"
#include "qor/kernel/kernel.h"
#include "qor/platform/directory.h"
#include "qor/platform/host.h"
#include "qor/window/dump.h"
#include "qor/window/window.h"
#include "tests/support/pointer.h"
#include "tests/support/qor_test.h"
#include "tests/support/recording_display.h"
#include "tests/support/scratch.h"

using namespace qor;

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// The picker's parent: keeps what the picker reports, with the reported text copied at once.
class PROBE_WINDOW : public WINDOW {
 public:
  explicit PROBE_WINDOW(const gRECT& r) : WINDOW(r) {}
  int16_t HandleEvent(EVENT& event) override {
    switch (event.code) {
      case EV_FILE_PICKED:
      case EV_DIR_PICKED:
      case EV_DIR_OPENED:
      case EV_DRIVE_CHOSEN: {
        const char* text = reinterpret_cast<const char*>(event.window);
        reports.push_back(std::to_string(event.code) + " " + std::to_string(event.value) + " " +
                          (text ? text : "(none)"));
        return 1;
      }
      case EV_POINTER_BUTTON:
        if (event.aux) presses.push_back(std::to_string(event.x) + "," + std::to_string(event.y));
        break;
    }
    return WINDOW::HandleEvent(event);
  }
  Strings reports;
  Strings presses;
};

std::string Report(uint16_t code, int16_t value, const std::string& text) {
  return std::to_string(code) + " " + std::to_string(value) + " " + text;
}

// A directory tree mapped as drive C:, with C:\WORK current, and a kernel drawing on a
// recording display.
class PickerTest : public QOR_TEST {
 protected:
  void SetUp() override {
    QOR_TEST::SetUp();
    ASSERT_FALSE(root.empty());
    for (const char* name : {"WORK/README.TXT", "WORK/notes.txt", "WORK/main.c", "WORK/util.C",
                             "WORK/util.h", "WORK/.profile", "WORK/SRC/a.c", "WORK/SRC/b.h",
                             "WORK/My Docs/letter.txt", "DATA/x.txt", "DATA/y.dat"}) {
      File(name);
    }
    fs::create_directories(root + "/WORK/.git");
    fs::create_directories(root + "/WORK/EMPTY");
    SetDriveMapping('C', root.c_str());
    SetDriveLabel('C', "DATADISK01");
    ASSERT_EQ(DosSetCurrentDirectory("C:\\WORK"), 1);

    kernel = new KERNEL(16, 32);
    display = new RECORDING_DISPLAY;
    kernel->SetDisplay(display);
  }
  void TearDown() override {
    delete kernel;
    QOR_TEST::TearDown();
  }
  void File(const std::string& path) {
    fs::create_directories(fs::path(root + "/" + path).parent_path());
    std::ofstream(root + "/" + path) << "x";
  }

  // A picker with the demonstration's schemes and styles; `area` is given the size it takes.
  static PICK_FILE* MakePicker(gRECT& area, const char* path) {
    return new PICK_FILE(area, path, 1, 0x1AC0, 6, 0x1041, 7, 0x1CC1, 8, 0x1CC0, 10, 0x18C0, 4, 9,
                         0, 16);
  }
  // A picker as the demonstration makes it, at (10, 10) in an open window.
  PICK_FILE* Open(const char* path) {
    window = new PROBE_WINDOW(gRECT{0, 0, 400, 300});
    gRECT area{10, 10, 0, 0};
    picker = MakePicker(area, path);
    window->Add(picker);
    kernel->OpenWindow(window);
    return picker;
  }
  // The list's entries as "indent name".
  Strings Entries(VLIST* list) {
    Strings out;
    for (int16_t i = 0; i < list->items.Count(); ++i) {
      auto* item = static_cast<DIR_ITEM*>(list->items.At(i));
      out.push_back(std::to_string(item->indent) + " " + item->name);
    }
    return out;
  }
  DIR_ITEM* Entry(const char* name) {
    for (int16_t i = 0; i < picker->list->items.Count(); ++i) {
      auto* item = static_cast<DIR_ITEM*>(picker->list->items.At(i));
      if (std::string(item->name) == name) return item;
    }
    return nullptr;
  }
  // A press on an entry as the list reports it: the entry becomes the selection, then the
  // picker hears of it with the click count.
  void Press(const char* name, int16_t clicks) {
    DIR_ITEM* item = Entry(name);
    ASSERT_NE(item, nullptr) << name;
    picker->list->SelectItem(item);
    EVENT event;
    event.code = EV_ITEM_SELECTED;
    event.source = picker->list;
    event.value = clicks;
    event.window = reinterpret_cast<WINDOW*>(item);
    picker->HandleEvent(event);
  }
  // Polls until a pass finds nothing to do: every queued event is delivered, and every event
  // those post.
  void Settle() { ::Settle(*kernel); }

  // Pointer input at a screen point as the touch screen posts it, through the kernel's routing.
  void Touch(uint16_t code, int16_t down, int16_t x, int16_t y) {
    PostPointer(*kernel, PointerEvent(code, down, x, y, down));
  }
  // A finger pressed and lifted at a screen point.
  void Tap(int16_t x, int16_t y) {
    Touch(EV_POINTER_BUTTON, 1, x, y);
    Touch(EV_POINTER_BUTTON, 0, x, y);
  }
  void Tap(const WINDOW_OBJECT* object) {
    Tap(int16_t((object->rect.left + object->rect.right) / 2),
        int16_t((object->rect.top + object->rect.bottom) / 2));
  }

  const SCRATCH_FOLDER scratch{"qor-pick"};
  const std::string root = scratch.dir.string();
  KERNEL* kernel = nullptr;
  RECORDING_DISPLAY* display = nullptr;
  PROBE_WINDOW* window = nullptr;
  PICK_FILE* picker = nullptr;
};

TEST(PickerPaths, JoinPathAndVolumeLabels) {
  char dest[PICK_PATH_SIZE];
  struct Case {
    const char* path;
    const char* name;
    const char* want;
  };
  const Case cases[] = {{"C:\\WORK\\", "*.*", "C:\\WORK\\*.*"},
                        {"C:\\WORK\\*.*", "SRC", "C:\\WORK\\SRC"},
                        {"C:\\WORK", "SRC", "C:\\SRC"},
                        {"C:", "X.TXT", "C:X.TXT"},
                        {"NAME", "X", "X"},
                        {"", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(JoinPath(c.path, c.name, dest), 1) << c.path;
    EXPECT_STREQ(dest, c.want) << c.path;
  }
  // A result of 80 characters does not fit the 80-character buffer: nothing is cut.
  std::string dir = "C:\\" + std::string(70, 'd') + "\\";
  EXPECT_EQ(JoinPath(dir.c_str(), "12345", dest), 1);
  EXPECT_EQ(JoinPath(dir.c_str(), "123456", dest), 0);
  EXPECT_STREQ(dest, "");
  strcpy(dest, "C:\\WORK\\*.*");
  EXPECT_EQ(JoinPath(dest, "README.TXT", dest), 1);  // in place
  EXPECT_STREQ(dest, "C:\\WORK\\README.TXT");

  ResetDrives();
  SetDriveMapping('D', "/tmp");
  SetDriveLabel('D', "DATADISK01");
  char label[16] = "untouched";
  EXPECT_EQ(VolumeLabel('d', label), 1);
  EXPECT_STREQ(label, "DATADISK01");  // stored as DATADISK.01
  SetDriveLabel('D', "SHORT");
  EXPECT_EQ(VolumeLabel(4, label), 1);
  EXPECT_STREQ(label, "SHORT");
  strcpy(label, "untouched");
  EXPECT_EQ(VolumeLabel(0, label), 0);  // C: is "/", which has no label
  EXPECT_EQ(VolumeLabel('Q', label), 0);
  EXPECT_EQ(VolumeLabel(99, label), 0);
  EXPECT_STREQ(label, "untouched");
  ResetDrives();
}

TEST(PickerItems, ShownNames) {
  KERNEL kernel(16, 32);  // the items look their schemes up
  struct Case {
    int16_t kind;
    const char* text;
    const char* name;
  };
  const Case cases[] = {{DIR_KIND_DIRECTORY, "C:\\", "\\"},
                        {DIR_KIND_DIRECTORY, "C:\\WORK", "\\WORK"},
                        {DIR_KIND_DIRECTORY, "C:\\WORK\\SRC\\", "SRC\\"},
                        {DIR_KIND_DIRECTORY, "\\\\", "\\"},
                        {DIR_KIND_DIRECTORY, "WORK", "WORK"},
                        {0x20, "C:\\WORK\\README.TXT", "README.TXT"},
                        {0x21, "C:\\WORK\\", ""},
                        {DIR_KIND_DRIVE, "C: DATADISK", "C: DATADISK"},
                        {DIR_KIND_DRIVE, "C:\\WORK\\X", "C:\\WORK\\X"}};
  for (const auto& c : cases) {
    DIR_ITEM item(0, 0, c.kind, c.text, 0);
    EXPECT_STREQ(item.name, c.name) << c.text;
    EXPECT_STREQ(item.text, c.text);
  }
  std::string long_text(100, 'x');
  DIR_ITEM item(0, 0, 0x20, long_text.c_str(), 0);
  EXPECT_EQ(strlen(item.text), 79u);
  DIR_ITEM none(0, 0, 0x20, nullptr, 0);
  EXPECT_STREQ(none.name, "");
}

TEST_F(PickerTest, ALongNameStopsAtTheEndOfItsRow) {
  DIR_ITEM item(1, 0, 0x20, "C:\\WORK\\A_VERY_LONG_NAME_INDEED.TXT", 0);
  item.rect = {20, 40, 80, 56};
  display->Reset();
  display->log.clear();
  item.Draw();
  // The text is drawn under a clip to the row, which is taken off again.
  const Strings want = {"PushClip 20,40,80,56", "DrawText A_VERY_LONG_NAME_INDEED.TXT", "PopClip"};
  Strings calls;
  for (const auto& line : display->log)
    if (line.rfind("PushClip", 0) == 0 || line.rfind("DrawText", 0) == 0 || line == "PopClip")
      calls.push_back(line);
  EXPECT_EQ(calls, want);
  EXPECT_EQ(display->clip_active, 0);
}

TEST_F(PickerTest, LayoutWithTheBuiltInFont) {
  window = new PROBE_WINDOW(gRECT{0, 0, 400, 300});
  gRECT area{10, 20, 0, 0};
  picker = MakePicker(area, "");
  window->Add(picker);
  EXPECT_EQ(area, (gRECT{10, 20, 208, 224}));
  EXPECT_EQ(picker->rect, area);
  // Children, relative to the picker's client area until attached.
  ASSERT_EQ(picker->children.Count(), 5);
  EXPECT_EQ(picker->children.At(0)->rect.left, 2);
  EXPECT_EQ(picker->children.At(0)->rect.top, 2);
  EXPECT_EQ(picker->name_field->rect.left, 2);
  EXPECT_EQ(picker->name_field->rect.top, 16);
  EXPECT_EQ(picker->list->rect, (gRECT{2, 36, 194, 164}));
  EXPECT_EQ(picker->drive_label->rect, (gRECT{2, 168, 158, 200}));
  EXPECT_EQ(picker->children.At(4)->rect, (gRECT{162, 168, 194, 200}));
  auto* button = static_cast<COMBO_BUTTON*>(picker->children.At(4));
  EXPECT_EQ(button->flags, 0x1AE1);
  EXPECT_EQ(button->command, EV_DRIVE_BUTTON);
  ASSERT_NE(button->icon, nullptr);
  EXPECT_EQ(button->icon[0], 16);
  EXPECT_EQ(button->icon[1], 16);
  delete window;
}

TEST_F(PickerTest, EmptyPathListsTheCurrentDirectory) {
  Open("");
  EXPECT_STREQ(picker->path, "C:\\WORK\\*.*");
  EXPECT_STREQ(picker->pattern, "*.*");
  EXPECT_STREQ(picker->file_name, "*.*");
  EXPECT_STREQ(picker->drive_text, "C: DATADISK01");
  // Ancestors, then subdirectories and files in name order; hidden entries are left out.
  EXPECT_EQ(Entries(picker->list),
            (Strings{"0 \\", "4 \\WORK", "8 EMPTY\\", "8 My Docs\\", "8 SRC\\", "8 main.c",
                     "8 notes.txt", "8 README.TXT", "8 util.C", "8 util.h"}));
  auto* readme = Entry("README.TXT");
  ASSERT_NE(readme, nullptr);
  EXPECT_STREQ(readme->text, "C:\\WORK\\README.TXT");
  EXPECT_EQ(readme->kind, 0x20);
  EXPECT_STREQ(Entry("SRC\\")->text, "C:\\WORK\\SRC\\");
  EXPECT_STREQ(Entry("\\WORK")->text, "C:\\WORK");
}

TEST_F(PickerTest, StartPathWithPatternAndTheRoot) {
  Open("C:\\DATA\\*.TXT");
  EXPECT_STREQ(picker->path, "C:\\DATA\\*.TXT");
  EXPECT_STREQ(picker->pattern, "*.TXT");
  EXPECT_STREQ(picker->file_name, "*.TXT");
  EXPECT_EQ(Entries(picker->list), (Strings{"0 \\", "4 \\DATA", "8 x.txt"}));
  delete kernel;
  kernel = new KERNEL(16, 32);
  kernel->SetDisplay(display = new RECORDING_DISPLAY);
  SetDriveLabel('C', "");
  Open("C:\\");
  EXPECT_STREQ(picker->pattern, "*.*");
  EXPECT_STREQ(picker->drive_text, "C:  ");
  EXPECT_EQ(Entries(picker->list), (Strings{"0 \\", "4 DATA\\", "4 WORK\\"}));
}

TEST_F(PickerTest, StartPaths) {
  struct Case {
    std::string start;
    std::string path;
    const char* pattern;
    const char* file_name;
  };
  const Case cases[] = {
      // A relative directory is dropped for the current one; the pattern stays.
      {"SRC\\*.C", "C:\\WORK\\*.C", "*.C", "*.C"},
      // A name too long for a pattern lists everything; the field still shows it.
      {"C:\\DATA\\averylongname.txt", "C:\\DATA\\averylongname.txt", "*.*", "averylongname.txt"},
      {"C:\\DATA\\" + std::string(30, 'n'), "C:\\DATA\\" + std::string(30, 'n'), "*.*", "*.*"},
      // A path longer than 79 characters is taken as none.
      {"C:\\" + std::string(80, 'x'), "C:\\WORK\\*.*", "*.*", "*.*"},
      {"README", "C:\\WORK\\README.*", "README.*", "README.*"},
  };
  for (const auto& c : cases) {
    gRECT area{0, 0, 0, 0};
    PICK_FILE made(area, c.start.c_str(), 1, 0x0AC0, 6, 0x1041, 7, 0x1CC1, 8, 0x1CC0, 10, 0x18C0, 4,
                   9, 0, 16);
    EXPECT_EQ(made.path, c.path) << c.start;
    EXPECT_STREQ(made.pattern, c.pattern) << c.start;
    EXPECT_STREQ(made.file_name, c.file_name) << c.start;
  }
}

TEST_F(PickerTest, PressingEntries) {
  Open("");
  // A single press on a file fills the field; the second press of a double press does not.
  Press("main.c", 1);
  EXPECT_STREQ(picker->file_name, "main.c");
  strcpy(picker->file_name, "typed");
  Press("notes.txt", 2);
  EXPECT_STREQ(picker->file_name, "typed");
  // A single press on a directory only reports it.
  Press("SRC\\", 1);
  EXPECT_EQ(picker->list->items.Count(), 10);
  EXPECT_EQ(window->reports, (Strings{Report(EV_FILE_PICKED, 1, "C:\\WORK\\main.c"),
                                      Report(EV_FILE_PICKED, 2, "C:\\WORK\\notes.txt"),
                                      Report(EV_DIR_PICKED, 1, "C:\\WORK\\SRC\\")}));
  // A double press opens it; an ancestor reports its text without the closing backslash.
  window->reports.clear();
  strcpy(picker->file_name, "*.*");
  Press("SRC\\", 2);
  EXPECT_STREQ(picker->path, "C:\\WORK\\SRC\\");
  EXPECT_EQ(Entries(picker->list), (Strings{"0 \\", "4 \\WORK", "8 \\SRC", "12 a.c", "12 b.h"}));
  Press("\\WORK", 2);
  EXPECT_STREQ(picker->path, "C:\\WORK\\");
  EXPECT_EQ(window->reports, (Strings{Report(EV_DIR_OPENED, 2, "C:\\WORK\\SRC\\"),
                                      Report(EV_DIR_OPENED, 2, "C:\\WORK")}));
  // Presses from anything but the picker's own list change nothing.
  EVENT stray;
  stray.code = EV_ITEM_SELECTED;
  stray.value = 2;
  EXPECT_EQ(picker->HandleEvent(stray), 1);
  EXPECT_EQ(window->reports.size(), 2u);
}

// File names are UTF-8 like every text; bytes that are not (a disk from elsewhere) are kept as
// they are, draw as U+FFFD and are escaped in a dump, never split or lost.
TEST_F(PickerTest, Utf8AndInvalidFileNames) {
  File("WORK/Za\u017C\u00F3\u0142\u0107.txt");
  File("WORK/\u039A\u03B1\u03BB\u03CE\u03C2.txt");
  File(std::string("WORK/bad\xFF\xFEname.txt"));
  Open("");
  ASSERT_NE(Entry("Za\u017C\u00F3\u0142\u0107.txt"), nullptr);
  ASSERT_NE(Entry("\u039A\u03B1\u03BB\u03CE\u03C2.txt"), nullptr);
  ASSERT_NE(Entry("bad\xFF\xFEname.txt"), nullptr);
  Press("Za\u017C\u00F3\u0142\u0107.txt", 1);
  EXPECT_STREQ(picker->file_name, "Za\u017C\u00F3\u0142\u0107.txt");
  EXPECT_EQ(picker->name_field->text_length, 10) << "characters, not bytes";
  Press("bad\xFF\xFEname.txt", 1);
  EXPECT_STREQ(picker->file_name, "bad\xFF\xFEname.txt");
  std::string dump;
  DumpObject(dump, picker, 0);
  EXPECT_NE(dump.find("\"Za\u017C\u00F3\u0142\u0107.txt\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"bad\\xFF\\xFEname.txt\""), std::string::npos) << dump;
}

TEST_F(PickerTest, TouchesOnTheList) {
  HostUseVirtualClock(12, 0, 0, 2026, 1, 21);  // no time passes between the taps
  Open("");
  // The picker's client area starts at (11, 11), the list's rows at (13, 48), 16 pixels each;
  // main.c is the sixth entry.
  const gRECT row = Entry("main.c")->rect;
  EXPECT_EQ(row.top, 48 + 5 * 16);
  // The finger that opened the window rests over the list's bar and lifts there: the first tap
  // on an entry is the entry's all the same.
  auto* bar = static_cast<SCROLL_BAR*>(picker->list->children.At(0));
  const gRECT arrow = bar->more_button->rect;
  for (uint16_t code : {EV_POINTER_HOLD, EV_POINTER_HOLD, EV_POINTER_BUTTON})
    Touch(code, code == EV_POINTER_HOLD, int16_t(arrow.left + 4), int16_t(arrow.top + 4));
  EXPECT_EQ(picker->list->top, 0);
  Tap(40, int16_t(row.top + 8));
  Tap(40, int16_t(row.top + 8));
  EXPECT_EQ(window->reports, (Strings{Report(EV_FILE_PICKED, 1, "C:\\WORK\\main.c"),
                                      Report(EV_FILE_PICKED, 2, "C:\\WORK\\main.c")}));
  EXPECT_STREQ(picker->file_name, "main.c");
  EXPECT_STREQ(picker->name_field->text, "main.c");
  // A double tap on SRC\ moves into it while the list is still handling the tap.
  window->reports.clear();
  const int16_t src = Entry("SRC\\")->rect.top;
  Tap(40, int16_t(src + 8));
  Tap(40, int16_t(src + 8));
  EXPECT_EQ(window->reports, (Strings{Report(EV_DIR_PICKED, 1, "C:\\WORK\\SRC\\"),
                                      Report(EV_DIR_OPENED, 2, "C:\\WORK\\SRC\\")}));
  EXPECT_EQ(Entries(picker->list), (Strings{"0 \\", "4 \\WORK", "8 \\SRC", "12 a.c", "12 b.h"}));
}

TEST_F(PickerTest, PatternTypedIntoTheFieldTakesEffectOnTheNextOpen) {
  Open("");
  struct Case {
    const char* typed;
    const char* pattern;
  };
  const Case cases[] = {{"*.C", "*.C"},
                        {"SRC\\*.H", "*.H"},
                        {"NOTES.TXT", "*.H"},  // no wildcard: the pattern stays
                        {"D:*.TXT", "*.TXT"},
                        {"*.THIRTEENCHR", "*.*"}};
  for (const auto& c : cases) {
    strcpy(picker->file_name, c.typed);
    Press("\\WORK", 2);
    EXPECT_STREQ(picker->pattern, c.pattern) << c.typed;
  }
  strcpy(picker->file_name, "*.C");
  Press("\\WORK", 2);
  // Case-insensitive: main.c and util.C.
  EXPECT_EQ(Entries(picker->list), (Strings{"0 \\", "4 \\WORK", "8 EMPTY\\", "8 My Docs\\",
                                            "8 SRC\\", "8 main.c", "8 util.C"}));
}

TEST_F(PickerTest, PathsThatWouldNotFitAreLeftOut) {
  // In C:\WORK\ (8 characters) a file name of 71 makes a path of 79: it fits; 72 does not. A
  // directory also needs its closing backslash, so 70 fits and 71 does not.
  File("WORK/" + std::string(71, 'f'));
  File("WORK/" + std::string(72, 'g'));
  fs::create_directories(root + "/WORK/" + std::string(70, 'D'));
  fs::create_directories(root + "/WORK/" + std::string(71, 'E'));
  File("WORK/a name longer than twenty-two.txt");
  Open("");
  Strings entries = Entries(picker->list);
  EXPECT_EQ(entries.size(), 13u);
  for (const auto& entry : entries) {
    EXPECT_EQ(entry.find("gg"), std::string::npos) << entry;
    EXPECT_EQ(entry.find("EE"), std::string::npos) << entry;
  }
  ASSERT_NE(Entry((std::string(70, 'D') + "\\").c_str()), nullptr);
  ASSERT_NE(Entry(std::string(71, 'f').c_str()), nullptr);
  for (int16_t i = 0; i < picker->list->items.Count(); ++i) {
    EXPECT_LE(strlen(static_cast<DIR_ITEM*>(picker->list->items.At(i))->text), 79u);
  }
  // A name the field cannot hold leaves it empty; the report still carries the whole path.
  Press("a name longer than twenty-two.txt", 1);
  EXPECT_STREQ(picker->file_name, "");
  EXPECT_EQ(window->reports.back(),
            Report(EV_FILE_PICKED, 1, "C:\\WORK\\a name longer than twenty-two.txt"));
  // Opening the deepest directory that fits, and going on from there.
  Press((std::string(70, 'D') + "\\").c_str(), 2);
  EXPECT_EQ(strlen(picker->path), 79u);
  EXPECT_EQ(picker->list->items.Count(), 3);  // three ancestors, and no room for any name
}

TEST_F(PickerTest, VanishedAndUnreadableDirectories) {
  Open("");
  fs::remove_all(root + "/WORK/SRC");
  Press("SRC\\", 2);
  EXPECT_EQ(Entries(picker->list), (Strings{"0 \\", "4 \\WORK", "8 \\SRC"}));
  // A drive mapped to nothing, chosen in the drive window, lists only its root.
  SetDriveMapping('E', (root + "/absent").c_str());
  EVENT chosen;
  chosen.code = EV_DRIVE_CHOSEN;
  chosen.value = 5;
  chosen.window = reinterpret_cast<WINDOW*>(const_cast<char*>("E:  "));
  picker->HandleEvent(chosen);
  EXPECT_STREQ(picker->path, "E:\\");
  EXPECT_STREQ(picker->drive_text, "E:  ");
  EXPECT_EQ(Entries(picker->list), Strings{"0 \\"});
  chosen.value = 40;  // no such drive: reported, nothing else
  picker->HandleEvent(chosen);
  EXPECT_STREQ(picker->path, "E:\\");
  EXPECT_EQ(window->reports.size(), 3u);
}

TEST_F(PickerTest, TenThousandFiles) {
  fs::create_directories(root + "/BIG");
  for (int i = 0; i < 10000; ++i) {
    char name[32];
    snprintf(name, sizeof name, "/BIG/F%05d.DAT", 9999 - i);
    std::ofstream(root + name);
  }
  Open("C:\\BIG\\");
  ASSERT_EQ(picker->list->items.Count(), 2 + 10000);
  EXPECT_STREQ(static_cast<DIR_ITEM*>(picker->list->items.At(2))->name, "F00000.DAT");
  EXPECT_STREQ(static_cast<DIR_ITEM*>(picker->list->items.At(10001))->name, "F09999.DAT");
}

TEST_F(PickerTest, DriveWindow) {
  fs::create_directories(root + "/stick/photos");
  SetDriveMapping('D', (root + "/stick").c_str());
  SetDriveMapping('E', (root + "/absent").c_str());  // no free-space answer: left out
  SetDriveLabel('D', nullptr);
  DosSetCurrentDirectory("D:\\photos");
  Open("");
  EVENT release;
  release.code = EV_DRIVE_BUTTON;
  release.rect = picker->children.At(4)->rect;
  release.aux = 1;
  picker->HandleEvent(release);  // the press opens nothing
  EXPECT_EQ(kernel->windows.Count(), 1);
  release.aux = 0;
  picker->HandleEvent(release);
  ASSERT_EQ(kernel->windows.Count(), 2);
  auto* drives = static_cast<PICK_DRIVE*>(kernel->windows.At(1));
  EXPECT_TRUE(drives->flags & WF_MODAL);
  // Below the picker, six rows high, with the picker's left and right.
  EXPECT_EQ(drives->rect, (gRECT{10, 214, 208, 310}));
  EXPECT_EQ(Entries(drives->list),
            (Strings{"0 A: (floppy)", "0 B: (floppy)", "0 C: DATADISK01", "0 D: STICK"}));
  EXPECT_EQ(drives->list->selected, 2);

  // A single press only moves the selection; a double press on D: chooses it.
  drives->list->SelectIndex(3);
  EVENT pressed;
  pressed.code = EV_ITEM_SELECTED;
  pressed.source = drives->list;
  pressed.value = 1;
  drives->HandleEvent(pressed);
  EXPECT_TRUE(window->reports.empty());
  pressed.value = 2;
  drives->HandleEvent(pressed);
  EXPECT_EQ(window->reports, Strings{Report(EV_DRIVE_CHOSEN, 4, "D: STICK")});
  EXPECT_STREQ(picker->path, "D:\\photos\\");
  EXPECT_STREQ(picker->drive_text, "D: STICK");
  EXPECT_EQ(Entries(picker->list), (Strings{"0 \\", "4 \\photos"}));
  Settle();
  EXPECT_EQ(kernel->windows.Count(), 1);
}

TEST_F(PickerTest, DriveWindowAboveThePickerAndClosedByAPressOutside) {
  window = new PROBE_WINDOW(gRECT{0, 200, 640, 480});
  gRECT area{10, 10, 0, 0};
  picker = MakePicker(area, "");
  window->Add(picker);
  kernel->OpenWindow(window);
  EVENT release;
  release.code = EV_DRIVE_BUTTON;
  release.rect = picker->children.At(4)->rect;
  picker->HandleEvent(release);
  ASSERT_EQ(kernel->windows.Count(), 2);
  auto* drives = static_cast<PICK_DRIVE*>(kernel->windows.At(1));
  // The picker spans 210 to 414 on the screen: 96 rows below would end at 510, past 480.
  EXPECT_EQ(picker->rect.top, 210);
  EXPECT_EQ(drives->rect, (gRECT{10, 114, 208, 210}));

  // A release outside does nothing; a press outside closes the window and goes on below it.
  EVENT touch;
  touch.target_id = ID_KERNEL;
  touch.code = EV_POINTER_BUTTON;
  touch.value = 0;
  touch.aux = 0;
  touch.x = 500;
  touch.y = 400;
  kernel->PostEvent(touch);
  Settle();
  EXPECT_EQ(kernel->windows.Count(), 2);
  touch.value = 1;
  touch.aux = 1;
  kernel->PostEvent(touch);
  Settle();
  EXPECT_EQ(kernel->windows.Count(), 1);
  EXPECT_EQ(window->presses, Strings{"500,400"});
}

TEST_F(PickerTest, AFloppyDriveThatIsCurrentIsTheSelection) {
  SetDriveMapping('B', root.c_str());
  ASSERT_EQ(DosSetCurrentDrive(2), 1);
  Open("C:\\WORK\\");
  EVENT release;
  release.code = EV_DRIVE_BUTTON;
  picker->HandleEvent(release);
  auto* drives = static_cast<PICK_DRIVE*>(kernel->windows.At(1));
  EXPECT_EQ(drives->list->selected, 1);
  EXPECT_EQ(Entries(drives->list), (Strings{"0 A: (floppy)", "0 B: (floppy)", "0 C: DATADISK01"}));
}

TEST_F(PickerTest, TheDriveWindowsBarAndRowsTakeTapsInAnyOrder) {
  HostUseVirtualClock(12, 0, 0, 2026, 1, 21);  // no time passes between the taps
  // Eight drives, more than the window's five rows.
  for (char letter : {'D', 'E', 'F', 'G', 'H'}) SetDriveMapping(letter, (root + "/DATA").c_str());
  Open("");
  Tap(picker->children.At(4));  // the drive button, on its release
  ASSERT_EQ(kernel->windows.Count(), 2);
  auto* drives = static_cast<PICK_DRIVE*>(kernel->windows.At(1));
  VLIST* list = drives->list;
  ASSERT_EQ(list->items.Count(), 8);
  EXPECT_EQ(list->rows, 5);
  auto* bar = static_cast<SCROLL_BAR*>(list->children.At(0));
  auto row = [&](int16_t r) {
    return gRECT{list->client.left, int16_t(list->client.top + r * 16), list->client.right,
                 int16_t(list->client.top + r * 16 + 16)};
  };
  Tap(bar->more_button);
  Tap(bar->more_button);
  EXPECT_EQ(list->top, 2);
  Tap(int16_t(row(1).left + 20), int16_t(row(1).top + 8));  // D:, selected only
  EXPECT_EQ(list->selected, 3);
  EXPECT_EQ(kernel->windows.Count(), 2);
  Tap(bar->more_button);
  EXPECT_EQ(list->top, 3);
  // A double press on D:, now on the first row, chooses it.
  Tap(int16_t(row(0).left + 20), int16_t(row(0).top + 8));
  Tap(int16_t(row(0).left + 20), int16_t(row(0).top + 8));
  EXPECT_EQ(kernel->windows.Count(), 1);
  EXPECT_EQ(window->reports, Strings{Report(EV_DRIVE_CHOSEN, 4, "D: DATA")});
  EXPECT_STREQ(picker->path, "D:\\");
}

}  // namespace
