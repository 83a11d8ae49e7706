// The file layer on a real temporary directory: the atomic writer, the
// name matching that ignores letter case, and the error kinds.
#include "pc/file_system.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "pc/fatal_signals.h"
#include "support/forked_child.h"
#include "support/posix_acl.h"
#include "support/temp_directory.h"

namespace rk570::pc {
namespace {

using testing::TempDirectory;

// Letter case is ignored, but the whole name has to match. The answer depends on the candidates'
// spelling, not on their order in the list.
TEST(DosNames, MatchWithoutRegardToLetterCase) {
  // The name itself wins; else the first spelling in byte order; else none.
  EXPECT_EQ(MatchNameIgnoringCase({"display.cfg", "DISPLAY.CFG", "Display.cfg"}, "DISPLAY.CFG"),
            "DISPLAY.CFG");
  // Byte order puts capitals first: both names start with the same letter, and 'D' (0x44) sorts
  // before 'd' (0x64). So "Display.cfg" wins although it is listed second.
  EXPECT_EQ(MatchNameIgnoringCase({"display.cfg", "Display.cfg"}, "DISPLAY.CFG"), "Display.cfg");
  // "DISPLAY.CF" is only a prefix of the wanted name, which does not count. The empty string means
  // that nothing matched.
  EXPECT_EQ(MatchNameIgnoringCase({"DISPLAY.CF", "OTHER"}, "DISPLAY.CFG"), "");
}

// Several system errors fold into one kind. A full disk, a used-up quota and a file grown too
// large all count as DiskFull, and errors with no kind of their own fall to Other.
TEST(ClassifyErrno, MapsOperatingSystemErrorsOntoTheProgramsKinds) {
  const struct {
    int error;
    FileErrorKind kind;
  } cases[] = {
      {0, FileErrorKind::None},
      {ENOENT, FileErrorKind::NotFound},
      {ENOSPC, FileErrorKind::DiskFull},
      {EDQUOT, FileErrorKind::DiskFull},
      {EFBIG, FileErrorKind::DiskFull},
      {EROFS, FileErrorKind::WriteProtected},
      {EACCES, FileErrorKind::WriteProtected},
      {EPERM, FileErrorKind::WriteProtected},
      {EIO, FileErrorKind::NotReady},
      {ENXIO, FileErrorKind::NotReady},
      {ENODEV, FileErrorKind::NotReady},
      {ENOMEDIUM, FileErrorKind::NotReady},
      {EISDIR, FileErrorKind::Other},
      {EBUSY, FileErrorKind::Other},
      {EINVAL, FileErrorKind::Other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyErrno(c.error), c.kind) << "errno " << c.error;
    // The failure keeps the raw number beside the kind, so errors that share a kind, such as
    // ENOSPC and EDQUOT, can still be told apart.
    const Failure failure = FailWithErrno(c.error).value();
    EXPECT_EQ(DiskKindOf(failure), c.kind);
    EXPECT_EQ(failure.Errno, c.error);
  }
}

// gtest builds a new fixture object for each test, so no file carries over from one test to the
// next.
class FileSystemTest : public ::testing::Test {
 protected:
  TempDirectory dir;
  // Declared after dir because members are initialised in order of declaration, and this one needs
  // the path of a directory that already exists.
  DirectoryFileSystem files{dir.path()};

  Result<void> WriteWhole(const std::string& name, const std::string& text) {
    return WriteWholeFile(files, name, text);
  }
  // The writer of a write begun as it must be.
  std::unique_ptr<FileWriter> Begin(DirectoryFileSystem& where, const std::string& name) {
    // A gtest ASSERT cannot stand here, since it returns without a value and this function returns
    // one. A failed begin is therefore recorded with EXPECT and handed back as nullptr, which
    // callers must check before they use the writer.
    Result<std::unique_ptr<FileWriter>> writer = where.BeginWrite(name);
    // The message is evaluated only when the check fails, so error() is not called on a result
    // that holds a writer.
    EXPECT_TRUE(writer.has_value()) << name << ": " << writer.error().Reason;
    return writer ? std::move(*writer) : nullptr;
  }
};

// Follows one writer through its life: data gathers in a temporary file, Commit puts that file in
// place of the target, and after that the writer refuses further data.
TEST_F(FileSystemTest, NothingIsVisibleUntilCommitAndCommitReplacesTheOldFile) {
  dir.WriteFile("A.DAT", "old contents");
  const std::unique_ptr<FileWriter> writer = Begin(files, "A.DAT");
  ASSERT_NE(writer, nullptr);
  ASSERT_TRUE(writer->Write("new ").has_value());
  ASSERT_TRUE(writer->Write("contents").has_value());
  EXPECT_EQ(dir.ReadFile("A.DAT"), "old contents");
  // Two entries are A.DAT and the temporary. Being in the same directory keeps both on one file
  // system, where a rename can replace the target in one step.
  EXPECT_EQ(dir.Entries().size(), 2u) << "the temporary file sits beside the target";
  ASSERT_TRUE(writer->Commit().has_value());
  EXPECT_EQ(dir.ReadFile("A.DAT"), "new contents");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"A.DAT"}));
  EXPECT_FALSE(writer->Write("more").has_value()) << "a committed writer writes nothing more";
}

// Each writer has its own block, so its destructor has run before the next one begins and before
// the directory is checked at the end.
TEST_F(FileSystemTest, AbandonedOrDroppedWriterLeavesTheOldFileAndNoTemporary) {
  dir.WriteFile("A.DAT", "old contents");
  {
    const std::unique_ptr<FileWriter> writer = Begin(files, "A.DAT");
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->Write("partial").has_value());
    writer->Abandon();
  }
  {
    const std::unique_ptr<FileWriter> writer = Begin(files, "A.DAT");
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->Write("partial").has_value());
  }  // dropped without Commit
  {
    // With no old file to fall back on, giving up must leave no NEW.DAT at all, not even an empty
    // one.
    const std::unique_ptr<FileWriter> writer = Begin(files, "NEW.DAT");
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->Write("partial").has_value());
    writer->Abandon();
    EXPECT_FALSE(writer->Commit().has_value()) << "an abandoned writer cannot be committed";
  }
  EXPECT_EQ(dir.ReadFile("A.DAT"), "old contents");
  // Comparing the exact set of names catches both a forgotten temporary and a NEW.DAT that should
  // not exist.
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"A.DAT"}));
}

TEST_F(FileSystemTest, ReplacedFileKeepsItsModeAndNewFileFollowsTheUmask) {
  dir.WriteFile("A.DAT", "old");
  // Under the common umask 022 a new file would get 0644, so 0640 shows that the mode came from
  // the old file.
  ASSERT_EQ(::chmod(dir.PathOf("A.DAT").c_str(), 0640), 0);
  ASSERT_TRUE(WriteWhole("A.DAT", "new").has_value());
  ASSERT_TRUE(WriteWhole("B.DAT", "new").has_value());
  struct stat info {};
  ASSERT_EQ(::stat(dir.PathOf("A.DAT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // umask can only be read by setting it, so it is set to 0 and put back at once. B.DAT was
  // written earlier and is not affected.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_EQ(::stat(dir.PathOf("B.DAT").c_str(), &info), 0);
  // With a umask of 022 this is 0666 & ~022 = 0644.
  EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
}

// Death by signal runs no destructors, so the writer's own cleanup cannot help here; the temporary
// has to be removed by the signal handler.
TEST_F(FileSystemTest, ASaveEndedBySignalLeavesTheOldFileAndNoTemporary) {
  dir.WriteFile("OLD.DAT", "old contents");
  for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    const int status = rk570::testing::WaitStatusOfChild([&] {
      // Installed in the child only, so the test process keeps its own signal handling. The test
      // never names the temporary to the handlers: BeginWrite or Write has to have done so.
      InstallSignalHandlers();
      Result<std::unique_ptr<FileWriter>> writer = files.BeginWrite("OLD.DAT");
      // Returning 3, or 0 after the raise, ends the child by a normal exit, which the WIFSIGNALED
      // check below reports as a failure.
      if (!writer || !(*writer)->Write("half")) return 3;
      ::raise(signalNumber);
      return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << signalNumber;
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_EQ(dir.ReadFile("OLD.DAT"), "old contents");
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"OLD.DAT"})) << signalNumber;
  }
}

// What a replace may carry over from the old file. The mode holds the permission, set-ID and
// sticky bits without the file type.
struct Ownership {
  uid_t owner;
  gid_t group;
  mode_t mode;
};

Ownership OwnershipOf(const std::string& path) {
  struct stat info {};
  // A file that cannot be read gives all zeros. No test here expects a mode of 0, so such a
  // failure cannot pass for a right answer.
  if (::stat(path.c_str(), &info) != 0) return {0, 0, 0};
  return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

// Root may give the new file to anyone: it gets the old file's owner and
// group. The set-ID and sticky bits never come along.
TEST_F(FileSystemTest, AReplacedFileKeepsOwnerAndGroupButNeverTheSetIdBits) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand files to another user";
  // For example 06755 loses both set-ID bits and becomes 0755, 01666 loses the sticky bit and
  // becomes 0666, and 0640 has nothing to lose.
  const struct {
    mode_t before;
    mode_t after;
  } cases[] = {{06755, 0755}, {02750, 0750}, {04700, 0700}, {01666, 0666}, {0640, 0640}};
  for (const auto& c : cases) {
    dir.WriteFile("A.DAT", "old");
    ASSERT_EQ(::chown(dir.PathOf("A.DAT").c_str(), 4321, 4322), 0);
    // The mode is set after the owner because chown may clear the set-ID bits, and the case would
    // then start without them.
    ASSERT_EQ(::chmod(dir.PathOf("A.DAT").c_str(), c.before), 0);
    ASSERT_TRUE(WriteWhole("A.DAT", "new").has_value());
    const Ownership now = OwnershipOf(dir.PathOf("A.DAT"));
    EXPECT_EQ(now.owner, 4321u) << std::oct << c.before;
    EXPECT_EQ(now.group, 4322u) << std::oct << c.before;
    EXPECT_EQ(now.mode, c.after) << std::oct << c.before;
  }
}

// A user who may not give files away keeps the group of the file replaced
// where the user is in that group; the file becomes the user's own.
TEST_F(FileSystemTest, AUserReplacingAGroupFileKeepsItsGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t User = 4331;
  constexpr gid_t OwnGroup = 4332;
  constexpr gid_t SharedGroup = 4333;
  // Creating the temporary and replacing the old file need write permission on the directory, so
  // the directory is given to the user. The file itself belongs to root.
  ASSERT_EQ(::chown(dir.path().c_str(), User, OwnGroup), 0);
  dir.WriteFile("A.DAT", "old");
  ASSERT_EQ(::chown(dir.PathOf("A.DAT").c_str(), 0, SharedGroup), 0);
  ASSERT_EQ(::chmod(dir.PathOf("A.DAT").c_str(), 02664), 0);
  // The user change happens in a child because a process that has given up root this way cannot
  // get it back, and the parent still has to check the result and clean up.
  const int status = rk570::testing::WaitStatusOfChild([&] {
    const gid_t groups[] = {OwnGroup, SharedGroup};
    // The groups go first: after setuid the process no longer has the right to change them.
    // SharedGroup is only a supplementary group, which is enough for a file's owner to give the
    // file to it.
    if (::setgroups(2, groups) != 0 || ::setgid(OwnGroup) != 0 || ::setuid(User) != 0) return 3;
    return WriteWhole("A.DAT", "new").has_value() ? 0 : 4;
  });
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const Ownership now = OwnershipOf(dir.PathOf("A.DAT"));
  EXPECT_EQ(now.owner, User);
  EXPECT_EQ(now.group, SharedGroup);
  // The old mode was 02664: the group's write permission stays and the set-group-ID bit goes.
  EXPECT_EQ(now.mode, 0664u);
  EXPECT_EQ(dir.ReadFile("A.DAT"), "new");
}

TEST_F(FileSystemTest, NamesThatDifferOnlyInLetterCaseReachTheFileOnDisk) {
  dir.WriteFile("test.dat", "lower");
  Result<FileText> read = files.Read("TEST.DAT");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->bytes, "lower");
  EXPECT_TRUE(files.Probe("Test.Dat").has_value());

  // The write lands in the file already there under its own spelling, instead of making a second
  // TEST.DAT beside it.
  ASSERT_TRUE(WriteWhole("TEST.DAT", "replaced").has_value());
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"test.dat"}));
  EXPECT_EQ(dir.ReadFile("test.dat"), "replaced");

  // An exact match wins over one that differs in case.
  dir.WriteFile("TEST.DAT", "upper");
  read = files.Read("TEST.DAT");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->bytes, "upper");

  // Neither name on disk is spelled exactly so, which leaves the choice to byte order: 'T' (0x54)
  // comes before 't' (0x74).
  ASSERT_TRUE(files.Remove("test.DAT").has_value());  // the first in byte order: TEST.DAT
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"test.dat"}));
}

// A save through symbolic links writes the file at their end, also one not
// there yet, and leaves every link as it was. "@" stands for another
// directory.
TEST_F(FileSystemTest, ASaveThroughALinkWritesTheFileItPointsTo) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, where it points
    std::string real;                                        // the file written; "" none
    bool existed;
    FileErrorKind kind;
  } cases[] = {
      {"to a file elsewhere",
       {{"LINK.DAT", "@/REAL.DAT"}},
       "@/REAL.DAT",
       true,
       FileErrorKind::None},
      {"relative, to a file",
       {{"LINK.DAT", "sub/REAL.DAT"}},
       "sub/REAL.DAT",
       true,
       FileErrorKind::None},
      {"dangling, elsewhere",
       {{"LINK.DAT", "@/REAL.DAT"}},
       "@/REAL.DAT",
       false,
       FileErrorKind::None},
      {"dangling, relative",
       {{"LINK.DAT", "sub/REAL.DAT"}},
       "sub/REAL.DAT",
       false,
       FileErrorKind::None},
      {"a chain, dangling at its end",
       {{"LINK.DAT", "MID.DAT"}, {"MID.DAT", "@/REAL.DAT"}},
       "@/REAL.DAT",
       false,
       FileErrorKind::None},
      {"into a missing directory",
       {{"LINK.DAT", "@/NONE/REAL.DAT"}},
       "",
       false,
       FileErrorKind::NotFound},
      {"round in a circle",
       {{"LINK.DAT", "MID.DAT"}, {"MID.DAT", "LINK.DAT"}},
       "",
       false,
       FileErrorKind::Other},
  };
  for (const auto& c : cases) {
    TempDirectory here;
    TempDirectory elsewhere;
    // Turns a name of the table into a real path: "@/REAL.DAT" lies in the other directory,
    // "sub/REAL.DAT" below the one being saved to. rfind with position 0 tests only the start of
    // the string.
    const auto place = [&](const std::string& path) {
      return path.rfind("@/", 0) == 0 ? elsewhere.PathOf(path.substr(2)) : here.PathOf(path);
    };
    ASSERT_EQ(::mkdir(here.PathOf("sub").c_str(), 0755), 0);
    if (c.existed) std::ofstream(place(c.real)) << "old";
    for (const auto& [name, to] : c.links) {
      // A relative target goes into the link as it stands, because the system resolves it from the
      // directory that holds the link. Only "@/" targets become full paths.
      const std::string target = to.rfind("@/", 0) == 0 ? place(to) : to;
      ASSERT_EQ(::symlink(target.c_str(), here.PathOf(name).c_str()), 0) << c.what;
    }
    const std::set<std::string> before = elsewhere.Entries();

    DirectoryFileSystem there(here.path());
    EXPECT_EQ(DiskKindOf(WriteWholeFile(there, "LINK.DAT", "new")), c.kind) << c.what;

    for (const auto& [name, to] : c.links) {
      struct stat info {};
      // lstat looks at the link itself; stat would follow it and fail on the circle and on the
      // link into a missing directory.
      ASSERT_EQ(::lstat(here.PathOf(name).c_str(), &info), 0) << c.what;
      EXPECT_TRUE(S_ISLNK(info.st_mode)) << c.what << ": " << name << " is still a link";
    }
    if (!c.real.empty()) {
      std::ifstream in(place(c.real));
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new") << c.what;
      // The other directory may gain only the written file. If that file existed before, the
      // insert changes nothing.
      std::set<std::string> after = before;
      if (c.real.rfind("@/", 0) == 0) after.insert(c.real.substr(2));
      EXPECT_EQ(elsewhere.Entries(), after) << c.what << ": no temporary file is left";
    } else {
      // A refused save must not create the missing directory or leave anything behind.
      EXPECT_EQ(elsewhere.Entries(), before) << c.what;
    }
  }
}

// The replace breaks a hard link: the other name keeps the old data.
TEST_F(FileSystemTest, ASaveOverAHardLinkLeavesTheOtherNameAsItWas) {
  dir.WriteFile("A.DAT", "old");
  ASSERT_EQ(::link(dir.PathOf("A.DAT").c_str(), dir.PathOf("OTHER.DAT").c_str()), 0);
  ASSERT_TRUE(WriteWhole("A.DAT", "new").has_value());
  EXPECT_EQ(dir.ReadFile("A.DAT"), "new");
  EXPECT_EQ(dir.ReadFile("OTHER.DAT"), "old");
}

// Permissions with ACLs: a replaced file keeps its ACL (named entries, and
// the mask that its group bits show), a file without one gets none from the
// directory, and a new file takes the directory's default as any new file
// does, not the umask.
TEST_F(FileSystemTest, AWrittenFileKeepsItsAclOrTakesTheDirectoryDefault) {
  // With named entries present, the group bits of the mode show the mask and not the owning
  // group's entry. Here the group has r-- but the mask rw-, so the mode reads 0660, not 0640.
  constexpr const char* Shared = "u::rw-,u:4341:rw-,g::r--,m::rw-,o::---";
  const struct {
    const char* what;
    const char* directoryDefault;  // "" none
    bool replacing;
    const char* oldAcl;  // "" none: mode 0640
    std::string acl;     // afterwards
    mode_t mode;
  } cases[] = {
      {"a named user, the mask above the group", "", true, Shared, Shared, 0660},
      {"a named group, the mask below the group", "", true,
       "u::rw-,g::rw-,g:4342:rw-,m::r--,o::r--", "u::rw-,g::rw-,g:4342:rw-,m::r--,o::r--", 0644},
      {"none, in a directory with a default", Shared, true, "", "", 0640},
      {"a new file under a default", Shared, false, "", Shared, 0660},
  };
  for (const auto& c : cases) {
    TempDirectory here;
    if (c.replacing) {
      here.WriteFile("A.DAT", "old");
      // This comes before the ACL is set: on a file with an ACL, chmod writes the group bits into
      // the mask and would change the entries under test.
      ASSERT_EQ(::chmod(here.PathOf("A.DAT").c_str(), 0640), 0);
      if (*c.oldAcl != '\0') {
        const std::string refused =
            rk570::testing::SetAcl(here.PathOf("A.DAT"), rk570::testing::AccessAclName, c.oldAcl);
        // A non-empty text says why the ACL could not be set, and the test is then skipped along
        // with its remaining cases.
        if (!refused.empty()) GTEST_SKIP() << refused;
      }
    }
    // The default is set only after the old file exists, or A.DAT would inherit it and the case of
    // a file without an ACL could not be built. The temporary made later does fall under this
    // default, and the replaced file must not show it.
    if (*c.directoryDefault != '\0') {
      const std::string refused =
          rk570::testing::SetAcl(here.path(), rk570::testing::DefaultAclName, c.directoryDefault);
      if (!refused.empty()) GTEST_SKIP() << refused;
    }
    DirectoryFileSystem there(here.path());
    const std::unique_ptr<FileWriter> writer = Begin(there, "A.DAT");
    ASSERT_NE(writer, nullptr) << c.what;
    ASSERT_TRUE(writer->Write("new").has_value());
    ASSERT_TRUE(writer->Commit().has_value()) << c.what;
    EXPECT_EQ(rk570::testing::AclOf(here.PathOf("A.DAT")), c.acl) << c.what;
    EXPECT_EQ(OwnershipOf(here.PathOf("A.DAT")).mode, c.mode) << c.what << std::oct << " mode";
    EXPECT_EQ(here.ReadFile("A.DAT"), "new");
  }
}

TEST_F(FileSystemTest, FailuresComeWithTheirKinds) {
  EXPECT_EQ(DiskKindOf(files.Read("NONE.DAT")), FileErrorKind::NotFound);
  EXPECT_EQ(DiskKindOf(files.Probe("NONE.DAT")), FileErrorKind::NotFound);
  EXPECT_EQ(DiskKindOf(files.Remove("NONE.DAT")), FileErrorKind::NotFound);

  ASSERT_EQ(::mkdir(dir.PathOf("DIR.DAT").c_str(), 0755), 0);
  // The directory is refused when the write begins, before any data is taken, and not only at
  // Commit.
  const Result<std::unique_ptr<FileWriter>> overDirectory = files.BeginWrite("DIR.DAT");
  ASSERT_FALSE(overDirectory.has_value()) << "no writer over a directory";
  EXPECT_EQ(DiskKindOf(overDirectory), FileErrorKind::Other);
  EXPECT_EQ(overDirectory.error().Errno, EISDIR);
  EXPECT_EQ(DiskKindOf(files.Read("DIR.DAT")), FileErrorKind::Other);

  // A name must be one plain entry of the directory. The kind shows that the name itself is
  // refused: looking up "A/B.DAT" would end in NotFound, since there is no directory A.
  for (const std::string bad : {"", ".", "..", "../ESCAPE.DAT", "A/B.DAT"}) {
    EXPECT_EQ(DiskKindOf(files.BeginWrite(bad)), FileErrorKind::Other) << bad;
    EXPECT_EQ(DiskKindOf(files.Read(bad)), FileErrorKind::Other) << bad;
    EXPECT_EQ(DiskKindOf(files.Remove(bad)), FileErrorKind::Other) << bad;
  }

  // Building the object for a missing directory reports nothing; the error comes from the first
  // operation that needs the directory.
  DirectoryFileSystem gone(dir.PathOf("MISSING"));
  EXPECT_EQ(DiskKindOf(gone.List()), FileErrorKind::NotFound);
  EXPECT_EQ(DiskKindOf(gone.BeginWrite("A.DAT")), FileErrorKind::NotFound);
}

// Opening a FIFO normally waits until the other end is opened, and nobody opens it here. A mistake
// would therefore show as a test that hangs. Probe still succeeds, because the name exists.
TEST_F(FileSystemTest, AFifoUnderADataFileNameNeverBlocks) {
  ASSERT_EQ(::mkfifo(dir.PathOf("PIPE.DAT").c_str(), 0644), 0);
  EXPECT_EQ(DiskKindOf(files.Read("PIPE.DAT")), FileErrorKind::Other);
  EXPECT_TRUE(files.Probe("PIPE.DAT").has_value());
  EXPECT_EQ(DiskKindOf(files.BeginWrite("PIPE.DAT")), FileErrorKind::Other);
}

TEST_F(FileSystemTest, ListGivesRegularFilesOnly) {
  dir.WriteFile("A.DAT", "");
  dir.WriteFile("b.txt", "");
  // The directory has a data file's name, so it has to be left out by its type.
  ASSERT_EQ(::mkdir(dir.PathOf("SUB.DAT").c_str(), 0755), 0);
  const Result<std::vector<std::string>> names = files.List();
  ASSERT_TRUE(names.has_value());
  // Compared as a set, so the order in which List returns the names is left open.
  EXPECT_EQ(std::set<std::string>(names->begin(), names->end()),
            (std::set<std::string>{"A.DAT", "b.txt"}));
}

TEST_F(FileSystemTest, AHugeFileIsReadOnlyUpToTheLimitAndSaysSo) {
  // The limit itself is the edge: a file of exactly MaxReadBytes is whole and not marked as cut,
  // while one byte more gives the same number of bytes with the mark set. The size alone cannot
  // tell the two apart.
  const struct {
    std::size_t size;
    std::size_t read;
    bool cut;
  } cases[] = {{MaxReadBytes + 100, MaxReadBytes, true},
               {MaxReadBytes + 1, MaxReadBytes, true},
               {MaxReadBytes, MaxReadBytes, false},
               {10, 10, false}};
  for (const auto& c : cases) {
    dir.WriteFile("BIG.DAT", std::string(c.size, 'x'));
    const Result<FileText> read = files.Read("BIG.DAT");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->bytes.size(), c.read) << c.size;
    EXPECT_EQ(read->cut, c.cut) << c.size;
  }
}

}  // namespace
}  // namespace rk570::pc
