#include "qor/platform/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/failing_allocations.h"
#include "tests/support/qor_test.h"
#include "tests/support/scratch.h"

using namespace qor;

namespace fs = std::filesystem;

namespace {

// A directory tree made for one test and removed after it, mapped as drive C:.
class DirectoryTest : public QOR_TEST {
 protected:
  void SetUp() override {
    QOR_TEST::SetUp();
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(SetDriveMapping('C', root.c_str()), 1);
  }
  void File(const std::string& path) {
    fs::create_directories(fs::path(root + "/" + path).parent_path());
    std::ofstream(root + "/" + path) << "x";
  }
  void Dir(const std::string& path) { fs::create_directories(root + "/" + path); }

  // Every entry of a search, as "name:attribute".
  std::vector<std::string> Search(const char* search_path, uint8_t attributes) {
    std::vector<std::string> names;
    DOS_SEARCH search;
    DOS_ENTRY entry;
    for (int16_t more = search.FindFirst(search_path, attributes, &entry); more;
         more = search.FindNext(&entry)) {
      char attr[8];
      snprintf(attr, sizeof attr, ":%02X", entry.attribute);
      names.push_back(std::string(entry.name) + attr);
    }
    return names;
  }
  std::string Current(int16_t drive) {
    char dest[DOS_PATH_MAX + 1];
    int16_t ok = DosCurrentDirectory(drive, dest, sizeof dest);
    return std::to_string(ok) + " " + dest;
  }

  const SCRATCH_FOLDER scratch{"qor-dir"};  // its permissions given back, then removed
  const std::string root = scratch.dir.string();
};

using Names = std::vector<std::string>;

TEST(DirectoryWildcard, MatchesLikeDos) {
  struct Case {
    const char* pattern;
    const char* name;
    int16_t want;
  };
  const Case cases[] = {
      {"*.*", "README.TXT", 1},
      {"*.*", "README", 1},
      {"*.*", ".profile", 1},
      {"*", "a.b.c", 1},
      {"*.TXT", "notes.txt", 1},
      {"*.txt", "NOTES.TXT", 1},
      {"*.TXT", "notes.txt.bak", 0},
      {"*.TXT", "TXT", 0},
      {"READ*.*", "README", 1},
      {"?.C", "a.c", 1},
      {"?.C", "ab.c", 0},
      {"?.C", ".c", 0},
      {"A?C", "abc", 1},
      {"A?C", "ac", 0},
      {"*.", "README", 1},
      {"*.", "README.TXT", 0},
      {"NOTES.", "notes", 1},
      {"README.TXT", "readme.txt", 1},
      {"README.TXT", "readme.tx", 0},
      {"*a*a*", "banana", 1},
      {"*a*a*a*a", "banana", 0},
      {"", "x", 0},
      {"*", "", 0},
      {"caf\xc3\xa9.*", "CAF\xc3\xa9.txt", 1},
      {"very-long-pattern-of-thirty*", "very-long-pattern-of-thirty-two.c", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DosMatchWildcard(c.pattern, c.name), c.want) << c.pattern << " vs " << c.name;
  }
  EXPECT_EQ(DosMatchWildcard(nullptr, "x"), 0);
  EXPECT_EQ(DosMatchWildcard("*", nullptr), 0);
}

TEST(DirectorySplit, SplitsDriveDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
  };
  const Case cases[] = {
      {"C:\\DATA\\*.TXT", "C:", "\\DATA\\", "*", ".TXT"},
      {"C:\\WORK\\", "C:", "\\WORK\\", "", ""},
      {"C:\\WORK", "C:", "\\", "WORK", ""},
      {"README.TXT", "", "", "README", ".TXT"},
      {"a/b\\c.tar.gz", "", "a/b\\", "c.tar", ".gz"},
      {"D:notes", "D:", "", "notes", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    DOS_PATH_PARTS parts;
    EXPECT_EQ(DosSplitPath(c.path, &parts), 1) << c.path;
    EXPECT_STREQ(parts.drive, c.drive) << c.path;
    EXPECT_STREQ(parts.dir, c.dir) << c.path;
    EXPECT_STREQ(parts.name, c.name) << c.path;
    EXPECT_STREQ(parts.ext, c.ext) << c.path;
  }
  DOS_PATH_PARTS parts;
  std::string too_long = "C:\\" + std::string(77, 'x');
  EXPECT_EQ(DosSplitPath(too_long.c_str(), &parts), 0);
  EXPECT_STREQ(parts.name, "");
  EXPECT_EQ(DosSplitPath(too_long.substr(1).c_str(), &parts), 1);
}

TEST_F(DirectoryTest, CurrentDirectoryPerDrive) {
  Dir("WORK/SRC");
  File("WORK/README.TXT");
  ASSERT_EQ(SetDriveMapping('d', root.c_str()), 1);
  EXPECT_EQ(DosCurrentDrive(), 3);
  EXPECT_EQ(Current(0), "1 C:\\");
  EXPECT_EQ(DosSetCurrentDirectory("C:\\WORK"), 1);
  EXPECT_EQ(DosSetCurrentDirectory("SRC"), 1);
  EXPECT_EQ(Current(3), "1 C:\\WORK\\SRC");
  EXPECT_EQ(DosSetCurrentDirectory(".."), 1);
  EXPECT_EQ(Current(0), "1 C:\\WORK");
  // Refused: above the root, missing, a file, a drive without mapping, a bad drive.
  for (const char* bad : {"C:\\..", "C:\\NOPE", "C:\\WORK\\README.TXT", "E:\\", "1:\\", ""}) {
    EXPECT_EQ(DosSetCurrentDirectory(bad), bad[0] ? 0 : 1) << bad;
  }
  EXPECT_EQ(Current(3), "1 C:\\WORK");
  // D: keeps its own current directory.
  EXPECT_EQ(DosSetCurrentDirectory("D:\\WORK\\SRC"), 1);
  EXPECT_EQ(Current(3), "1 C:\\WORK");
  EXPECT_EQ(Current(4), "1 D:\\WORK\\SRC");
  EXPECT_EQ(DosSetCurrentDrive(4), 1);
  EXPECT_EQ(Current(0), "1 D:\\WORK\\SRC");
  EXPECT_EQ(DosSetCurrentDrive(5), 0);
  EXPECT_EQ(DosCurrentDrive(), 4);

  char dest[DOS_PATH_MAX + 1];
  EXPECT_EQ(DosFullPath("..\\README.TXT", dest, sizeof dest), 1);
  EXPECT_STREQ(dest, "D:\\WORK\\README.TXT");
  EXPECT_EQ(DosFullPath("C:", dest, sizeof dest), 1);
  EXPECT_STREQ(dest, "C:\\WORK");
  EXPECT_EQ(DosFullPath("C:\\WORK\\.\\SRC\\", dest, 8), 0);  // does not fit: nothing written
  EXPECT_STREQ(dest, "");
  std::string host;
  EXPECT_EQ(DosHostPath("C:\\WORK/SRC", host), 1);
  EXPECT_EQ(host, root + "/WORK/SRC");
}

TEST_F(DirectoryTest, StartsInTheProcessDirectoryWhenTheDriveHoldsIt) {
  Dir("WORK/SRC");
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir((root + "/WORK/SRC").c_str()), 0);
  SetDriveMapping('C', root.c_str());
  SetDriveMapping('D', "..");  // relative: taken from the working directory now
  std::string c = Current(3), d = Current(4);
  std::string host;
  DosHostPath("D:\\", host);
  ASSERT_EQ(chdir(saved), 0);
  EXPECT_EQ(c, "1 C:\\WORK\\SRC");
  EXPECT_EQ(d, "1 D:\\SRC");
  EXPECT_EQ(host, root + "/WORK/SRC/..");
}

TEST_F(DirectoryTest, DrivesMappedToNothing) {
  uint64_t bytes = 0;
  EXPECT_EQ(DosFreeSpace(3, &bytes), 1);
  EXPECT_GT(bytes, 0u);
  EXPECT_EQ(Current(4), "0 D:\\");
  EXPECT_EQ(DosFreeSpace(4, &bytes), 0);
  EXPECT_EQ(Search("D:\\*.*", 0x10), Names{});
  EXPECT_EQ(SetDriveMapping('E', (root + "/absent").c_str()), 1);
  EXPECT_EQ(Current(5), "0 E:\\");
  EXPECT_EQ(DosFreeSpace(5, &bytes), 0);
  EXPECT_EQ(Search("E:\\*.*", 0x16), Names{});
  EXPECT_EQ(Search("E:\\*.*", DOS_ATTR_VOLUME), Names{});
  EXPECT_EQ(SetDriveMapping('E', ""), 1);
  EXPECT_EQ(DriveMapping(5), nullptr);
  EXPECT_EQ(SetDriveMapping('1', "/"), 0);
  EXPECT_EQ(Current(27), "0 ");
  EXPECT_EQ(DosFreeSpace(0, &bytes), 1);  // the current drive, C:
}

TEST_F(DirectoryTest, SearchOrderAttributesAndWildcards) {
  for (const char* name :
       {"README.TXT", "notes.txt", "b.TXT", "A.txt", "a.TXT", "My File.txt", "caf\xc3\xa9.txt",
        ".hidden", "main.c", "ro.txt", "back\\slash.txt", "ctrl\x01.txt"}) {
    File(std::string("WORK/") + name);
  }
  Dir("WORK/SRC");
  Dir("WORK/.git");
  fs::permissions(root + "/WORK/ro.txt", fs::perms::all, fs::perm_options::remove);
  fs::create_directory_symlink("SRC", root + "/WORK/link");
  fs::create_symlink("nowhere", root + "/WORK/dangling.txt");
  fs::create_symlink("loop.txt", root + "/WORK/loop.txt");
  ASSERT_EQ(mkfifo((root + "/WORK/pipe.txt").c_str(), 0600), 0);

  // Normal files only, in case-insensitive order; hidden, system, directories, dangling links,
  // link loops and names no DOS path can carry are left out.
  EXPECT_EQ(Search("C:\\WORK\\*.TXT", 0x20),
            (Names{"A.txt:20", "a.TXT:20", "b.TXT:20", "caf\xc3\xa9.txt:20", "My File.txt:20",
                   "notes.txt:20", "README.TXT:20", "ro.txt:21"}));
  EXPECT_EQ(Search("C:\\WORK\\*.*", 0x10),
            (Names{"A.txt:20", "a.TXT:20", "b.TXT:20", "caf\xc3\xa9.txt:20", "link:10", "main.c:20",
                   "My File.txt:20", "notes.txt:20", "README.TXT:20", "ro.txt:21", "SRC:10"}));
  Names hidden = Search("C:\\WORK\\.*", 0x16);
  EXPECT_EQ(hidden, (Names{".git:12", ".hidden:22"}));
  EXPECT_EQ(Search("C:\\WORK\\pipe.*", 0x20), Names{});
  EXPECT_EQ(Search("C:\\WORK\\pipe.*", 0x04), Names{"pipe.txt:04"});
  EXPECT_EQ(Search("C:\\WORK\\readme.txt", 0), Names{"README.TXT:20"});
  // Relative to the current directory, and through a link.
  DosSetCurrentDirectory("C:\\WORK");
  EXPECT_EQ(Search("*.C", 0), Names{"main.c:20"});
  EXPECT_EQ(Search("C:M*.C", 0), Names{"main.c:20"});
  EXPECT_EQ(Search("C:\\WORK\\LINK\\*.*", 0x10), Names{});
  // A search with nothing after the last backslash, or of a file as a directory, finds nothing.
  EXPECT_EQ(Search("C:\\WORK\\", 0x10), Names{});
  EXPECT_EQ(Search("C:\\WORK\\main.c\\*.*", 0x10), Names{});
  EXPECT_EQ(Search("C:\\..\\*.*", 0x10), Names{});
  EXPECT_EQ(Search(nullptr, 0x10), Names{});
}

TEST_F(DirectoryTest, NamesWhosePathWouldNotFitAreLeftOut) {
  // "C:\WORK\" is 8 characters: a name of 71 gives a path of exactly 79.
  std::string fits(71, 'f'), too_long(72, 'g');
  File("WORK/" + fits);
  File("WORK/" + too_long);
  File("WORK/" + std::string(200, 'h'));
  EXPECT_EQ(Search("C:\\WORK\\*.*", 0x10), Names{fits + ":20"});
  // In a directory of 77 characters only a one-character name still fits.
  std::string deep = std::string(69, 'd');
  File("WORK/" + deep + "/x");
  File("WORK/" + deep + "/xy");
  EXPECT_EQ(Search(("C:\\WORK\\" + deep + "\\*.*").c_str(), 0x10), Names{"x:20"});
  // A directory is only entered while its path with a closing backslash fits.
  Dir("WORK/" + std::string(70, 'd'));
  EXPECT_EQ(DosSetCurrentDirectory(("C:\\WORK\\" + std::string(70, 'd')).c_str()), 1);
  Dir("WORK/" + std::string(71, 'e'));
  EXPECT_EQ(DosSetCurrentDirectory(("C:\\WORK\\" + std::string(71, 'e')).c_str()), 0);
  EXPECT_EQ(Current(3), "1 C:\\WORK\\" + std::string(70, 'd'));
}

TEST_F(DirectoryTest, VanishedDirectories) {
  Dir("WORK/GONE/DEEP");
  File("WORK/GONE/a.txt");
  ASSERT_EQ(DosSetCurrentDirectory("C:\\WORK\\GONE\\DEEP"), 1);
  DOS_SEARCH search;
  DOS_ENTRY entry;
  ASSERT_EQ(search.FindFirst("C:\\WORK\\GONE\\*.*", 0x10, &entry), 1);
  fs::remove_all(root + "/WORK/GONE");
  // The listing read before goes on; the directory itself now finds nothing.
  EXPECT_EQ(search.FindNext(&entry), 1);
  EXPECT_EQ(search.FindNext(&entry), 0);
  EXPECT_EQ(Search("C:\\WORK\\GONE\\*.*", 0x10), Names{});
  EXPECT_EQ(Current(3), "1 C:\\WORK");
}

TEST_F(DirectoryTest, UnreadableDirectoryFindsNothing) {
  File("WORK/LOCKED/secret.txt");
  File("WORK/open.txt");
  fs::permissions(root, fs::perms::all, fs::perm_options::add);
  fs::permissions(root + "/WORK", fs::perms::all, fs::perm_options::add);
  fs::permissions(root + "/WORK/LOCKED", fs::perms::none);
  // The super-user reads any directory, so a root run checks as an ordinary user in a child.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    DOS_SEARCH search;
    DOS_ENTRY entry;
    int bad = 0;
    if (search.FindFirst("C:\\WORK\\LOCKED\\*.*", 0x16, &entry) != 0) bad |= 1;
    if (search.FindFirst("C:\\WORK\\*.TXT", 0x20, &entry) != 1 ||
        std::string(entry.name) != "open.txt")
      bad |= 2;
    _exit(bad ? 10 + bad : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DirectoryTest, TenThousandFilesComeBackSorted) {
  Dir("BIG");
  for (int i = 9999; i >= 0; --i) {
    char name[32];
    snprintf(name, sizeof name, "%s%05d.dat", (i % 2) ? "F" : "f", i);
    std::ofstream(root + "/BIG/" + name);
  }
  DOS_SEARCH search;
  DOS_ENTRY entry;
  ASSERT_EQ(search.FindFirst("C:\\BIG\\*.DAT", 0, &entry), 1);
  EXPECT_EQ(search.Count(), 10000u);
  int count = 1;
  std::string last = entry.name;
  while (search.FindNext(&entry)) {
    EXPECT_LT(strcasecmp(last.c_str(), entry.name), 0) << last << " before " << entry.name;
    last = entry.name;
    ++count;
  }
  EXPECT_EQ(count, 10000);
  EXPECT_EQ(last, "F09999.dat");
}

TEST_F(DirectoryTest, VolumeLabels) {
  Dir("usb stick");
  SetDriveMapping('D', (root + "/usb stick").c_str());
  SetDriveMapping('E', "/");
  EXPECT_EQ(Search("D:\\*.*", DOS_ATTR_VOLUME), Names{"USB STIC.K:08"});
  EXPECT_EQ(Search("E:\\*.*", DOS_ATTR_VOLUME), Names{});
  SetDriveLabel('D', "DATADISK01");
  EXPECT_EQ(Search("D:\\*.*", DOS_ATTR_VOLUME), Names{"DATADISK.01:08"});
  SetDriveLabel('D', "TWELVE-CHARS");
  EXPECT_EQ(Search("D:\\*.*", DOS_ATTR_VOLUME), Names{"TWELVE-C.HAR:08"});
  SetDriveLabel('D', "");
  EXPECT_EQ(Search("D:\\*.*", DOS_ATTR_VOLUME), Names{});
  SetDriveLabel('D', nullptr);
  EXPECT_EQ(Search("D:\\*.*", DOS_ATTR_VOLUME), Names{"USB STIC.K:08"});
  EXPECT_EQ(SetDriveLabel('#', "X"), 0);
}

}  // namespace

// A drive of -drive shows and opens only what lies inside its folder: links that lead out are
// left out of searches and refused by name, links that stay inside work as before. C: mapped
// the ordinary way still follows every link.
TEST_F(DirectoryTest, ConfinedDriveKeepsInsideItsFolder) {
  Dir("BOX/SUB");
  Dir("OUTSIDE");
  File("BOX/in.txt");
  File("BOX/SUB/deep.txt");
  File("OUTSIDE/secret.txt");
  fs::create_directory_symlink("/", root + "/BOX/root");
  fs::create_directory_symlink("..", root + "/BOX/up");
  fs::create_directory_symlink("../OUTSIDE", root + "/BOX/SUB/side");
  fs::create_symlink("../OUTSIDE/secret.txt", root + "/BOX/secret.txt");
  fs::create_directory_symlink("SUB", root + "/BOX/inner");
  fs::create_symlink("in.txt", root + "/BOX/again.txt");
  fs::create_symlink("../OUTSIDE/new.txt", root + "/BOX/dangling.txt");
  ASSERT_EQ(SetConfinedDrive('D', (root + "/BOX").c_str()), 1);

  EXPECT_EQ(Search("D:\\*.*", 0x10), (Names{"again.txt:20", "in.txt:20", "inner:10", "SUB:10"}));
  EXPECT_EQ(Search("D:\\SUB\\*.*", 0x10), Names{"deep.txt:20"});
  struct Case {
    const char* path;
    int16_t opens;  // DosSetCurrentDirectory for folders, DosHostPath for files
  };
  // clang-format off
  const Case cases[] = {
      {"D:\\root", 0}, {"D:\\up", 0}, {"D:\\SUB\\side", 0}, {"D:\\root\\etc", 0},
      {"D:\\inner", 1}, {"D:\\SUB", 1}, {"D:\\", 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(DosSetCurrentDirectory(c.path), c.opens) << c.path;
    EXPECT_EQ(Search((std::string(c.path) + "\\*.*").c_str(), 0x10).empty(), c.opens == 0)
        << c.path;
  }
  std::string host;
  EXPECT_EQ(DosHostPath("D:\\secret.txt", host), 0);
  EXPECT_EQ(DosHostPath("D:\\dangling.txt", host), 0);  // creating it would land outside
  EXPECT_EQ(DosHostPath("D:\\up\\OUTSIDE\\secret.txt", host), 0);
  EXPECT_EQ(DosHostPath("D:\\again.txt", host), 1);
  EXPECT_EQ(DosHostPath("D:\\SUB\\NEW.TXT", host), 1);  // not there yet, inside
  EXPECT_EQ(host, root + "/BOX/SUB/NEW.TXT");

  // The ordinary mapping is not confined.
  ASSERT_EQ(SetDriveMapping('E', (root + "/BOX").c_str()), 1);
  EXPECT_EQ(Search("E:\\*.*", 0x10).size(), 7u);  // root, up and secret.txt too
  EXPECT_EQ(DosSetCurrentDirectory("E:\\up"), 1);

  // Only an existing folder can be confined to.
  struct Bad {
    std::string dir;
    int error;
  };
  const Bad bad[] = {{root + "/absent", ENOENT}, {root + "/BOX/in.txt", ENOTDIR}, {"", EINVAL}};
  for (const Bad& b : bad) {
    errno = 0;
    EXPECT_EQ(SetConfinedDrive('F', b.dir.c_str()), 0) << b.dir;
    EXPECT_EQ(errno, b.error) << b.dir;
    EXPECT_EQ(DriveMapping(6), nullptr) << b.dir;
  }
}

namespace {

// The descriptors this process has open (the count's own included, the same every time).
int OpenDescriptors() {
  int count = 0;
  for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it)
    ++count;
  return count;
}

}  // namespace

TEST_F(DirectoryTest, RunningOutOfMemoryLeavesNoDirectoryOpen) {
  // Long names, so that keeping each one allocates while the directory is open; a confined drive
  // with a link, so that judging where the link leads allocates too.
  for (int i = 0; i < 6; ++i) File("LIST/an_entry_with_a_long_name_" + std::to_string(i) + ".txt");
  fs::create_symlink(root + "/LIST", root + "/LIST/a_link_back_into_the_folder");
  ASSERT_EQ(SetConfinedDrive('D', (root + "/LIST").c_str()), 1);
  for (const char* path : {"C:\\LIST\\*.*", "D:\\*.*"}) {
    DOS_SEARCH search;
    DOS_ENTRY entry;
    const int before = OpenDescriptors();
    int failures = 0;
    for (long n = 0;; ++n) {
      FailAllocationAfter(n);
      const int16_t got = search.FindFirst(path, DOS_ATTR_DIRECTORY, &entry);
      const bool failed = AllocationFailed();
      FailAllocationAfter(-1);
      if (!failed) {
        EXPECT_EQ(got, 1) << path;
        EXPECT_EQ(search.Count(), 7u) << path;
        break;
      }
      ++failures;
      EXPECT_EQ(got, 0) << path << " failing allocation " << n;
      EXPECT_EQ(search.Count(), 0u) << path << " failing allocation " << n;
      ASSERT_EQ(OpenDescriptors(), before) << path << " failing allocation " << n;
    }
    // Every name kept was an allocation that failed with the directory open.
    EXPECT_GT(failures, 7) << path;
  }
}
