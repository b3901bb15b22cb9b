// SPDX-License-Identifier: MIT
// The steps of a save that replaces its file, in their order, and a failure at each of
// them. This binary is linked with --wrap for openat, fsync, linkat, renameat, fsetxattr,
// lstat and pwrite, so the file layer's calls go through the __wrap_ functions below, which log
// them and can fail one, refuse unnamed files as some file systems do, or replace the
// file as another copy would. The naming and the rename
// run in a child process: the log is a pipe, written with plain write() calls.
#include "engine_test_access.h"

#include "exceptions.h"
#include "recording_dc.h"
#include "scoped_working_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Step { None, GiveAttribute, FlushFile, NameTemporary, Rename, FlushFolder };

struct Wraps {
    bool refuseUnnamed = false; // as a file system without O_TMPFILE does
    // Another copy's new file renamed over the name while the save looks at it: the look
    // sees the old file, its last link gone.
    bool replacedDuringTheLook = false;
    bool replacedDuringTheWrite = false; // the same, as a save in place writes
    Step failing = Step::None;
    int logFd = -1; // the write end of the log's pipe
};
Wraps g_wraps;

// A temporary's number and random part left out: ".solfile.puz.puzzle-solver-123-XXXXXX"
// is logged as ".solfile.puz.puzzle-solver-*".
constexpr char kTemporaryPrefix[] = ".solfile.puz.puzzle-solver-";
bool IsTemporary(const char* name)
{
    return std::strncmp(name, kTemporaryPrefix, sizeof kTemporaryPrefix - 1) == 0 &&
           std::strlen(name) >= sizeof kTemporaryPrefix - 1 + 8;
}

// One line of the log, in one write: safe in the child, whole in the pipe.
void Log(const char* what, const char* name = "", const char* what2 = "", const char* name2 = "")
{
    std::array<char, 512> line{};
    std::size_t length = 0;
    for (const char* part : {what, IsTemporary(name) ? ".solfile.puz.puzzle-solver-*" : name, what2,
                             IsTemporary(name2) ? ".solfile.puz.puzzle-solver-*" : name2})
        for (; *part != '\0' && length + 1 < line.size(); ++part)
            line[length++] = *part;
    line[length++] = '\n';
    if (g_wraps.logFd >= 0)
        (void)!::write(g_wraps.logFd, line.data(), length);
}

bool IsFolder(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

// A failure the test asked for, at `step`: -1 with errno EIO.
bool FailsAt(Step step)
{
    if (g_wraps.failing != step)
        return false;
    errno = EIO;
    return true;
}

std::vector<std::string> LogLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

extern "C" {
int __real_openat(int folder, const char* name, int flags, ...);
int __real_fsync(int fd);
int __real_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
int __real_renameat(int fromFolder, const char* from, int toFolder, const char* to);
int __real_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags);
int __real_lstat(const char* path, struct stat* info);
ssize_t __real_pwrite(int fd, const void* buffer, size_t count, off_t offset);

ssize_t __wrap_pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    const ssize_t put = __real_pwrite(fd, buffer, count, offset);
    if (g_wraps.replacedDuringTheWrite) {
        g_wraps.replacedDuringTheWrite = false;
        ::rename("other-copy.puz", "solfile.puz");
    }
    return put;
}

int __wrap_lstat(const char* path, struct stat* info)
{
    if (!g_wraps.replacedDuringTheLook || std::strcmp(path, "solfile.puz") != 0)
        return __real_lstat(path, info);
    g_wraps.replacedDuringTheLook = false;
    const int old = __real_openat(AT_FDCWD, path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    ::rename("other-copy.puz", path);
    const int result = ::fstat(old, info);
    ::close(old);
    return result;
}

int __wrap_openat(int folder, const char* name, int flags, mode_t mode)
{
    if ((flags & O_TMPFILE) == O_TMPFILE && g_wraps.refuseUnnamed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return __real_openat(folder, name, flags, mode);
}

int __wrap_fsync(int fd)
{
    const bool folder = IsFolder(fd);
    Log(folder ? "flush folder" : "flush file");
    return FailsAt(folder ? Step::FlushFolder : Step::FlushFile) ? -1 : __real_fsync(fd);
}

int __wrap_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    Log("name ", to);
    return FailsAt(Step::NameTemporary) ? -1 : __real_linkat(fromFolder, from, toFolder, to, flags);
}

int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    Log("rename ", from, " to ", to);
    return FailsAt(Step::Rename) ? -1 : __real_renameat(fromFolder, from, toFolder, to);
}

int __wrap_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    Log("give ", name);
    return FailsAt(Step::GiveAttribute) ? -1 : __real_fsetxattr(fd, name, value, size, flags);
}
}

namespace {

class SaveOrderTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::pipe2(logPipe.data(), O_CLOEXEC | O_NONBLOCK), 0);
        g_wraps = {};
        g_wraps.logFd = logPipe[1];
        g_wraps.refuseUnnamed = GetParam();
        search = MakeEngine();
        RunSearchToEnd(*search);
        WriteWholeFile("solfile.puz", old);
    }
    void TearDown() override
    {
        g_wraps = {};
        ::close(logPipe[0]);
        ::close(logPipe[1]);
    }

    // The save, with the failure it raised (empty when it succeeded), and its steps in `log`.
    std::string Save()
    {
        std::string failure;
        try {
            EXPECT_EQ(search->SaveSolution(&dc), 1);
        } catch (const CFileException& raised) {
            failure = raised.Description();
        }
        std::string text;
        std::array<char, 4096> chunk{};
        for (ssize_t got; (got = ::read(logPipe[0], chunk.data(), chunk.size())) > 0;)
            text.append(chunk.data(), static_cast<std::size_t>(got));
        log = LogLines(text);
        return failure;
    }

    ScopedWorkingDirectory directory;
    CRecordingDC dc;
    std::unique_ptr<CBoardSearch> search;
    const std::string old = std::string(60, '1');
    std::array<int, 2> logPipe{-1, -1};
    std::vector<std::string> log;
};

// The new file is on the disk before it takes the name, and the folder is flushed after,
// so a power cut after a reported save keeps the new file, and one before keeps the old.
// Written unnamed or (where the file system has no unnamed files) named from the start,
// the file takes the name the same way: from a temporary name of its own, in one rename.
TEST_P(SaveOrderTest, NewFileIsFlushedThenRenamedOverTheOldThenTheFolderFlushed)
{
    EXPECT_EQ(Save(), "");
    std::vector<std::string> expected{"flush file"};
    if (!GetParam())
        expected.push_back("name .solfile.puz.puzzle-solver-*");
    expected.insert(expected.end(), {"rename .solfile.puz.puzzle-solver-* to solfile.puz", "flush folder"});
    EXPECT_EQ(log, expected);
    EXPECT_EQ(ReadWholeFile("solfile.puz"), PathBytes(*search));
    EXPECT_EQ(directory.Entries(), std::vector<std::string>{"solfile.puz"});
}

// A failure before the rename leaves the old file byte for byte and nothing beside it:
// no temporary, named or not.
TEST_P(SaveOrderTest, FailureBeforeTheRenameKeepsTheOldFileAndLeavesNothingBehind)
{
    for (Step step : {Step::FlushFile, Step::NameTemporary, Step::Rename}) {
        if (step == Step::NameTemporary && GetParam())
            continue; // a file named from the start is not named again
        g_wraps.failing = step;
        const std::string failure = Save();
        EXPECT_NE(failure.find("left as it was"), std::string::npos) << failure;
        EXPECT_EQ(ReadWholeFile("solfile.puz"), old) << static_cast<int>(step);
        EXPECT_EQ(directory.Entries(), std::vector<std::string>{"solfile.puz"}) << static_cast<int>(step);
    }
}

// A failure to flush the folder comes after the rename: the new file has the name, and
// the user is told the save may not have reached the disk.
TEST_P(SaveOrderTest, FolderThatCannotBeFlushedIsReportedWithTheNewFileInPlace)
{
    g_wraps.failing = Step::FlushFolder;
    const std::string failure = Save();
    EXPECT_NE(failure.find("Saving solfile.puz failed"), std::string::npos) << failure;
    EXPECT_EQ(ReadWholeFile("solfile.puz"), PathBytes(*search));
    EXPECT_EQ(directory.Entries(), std::vector<std::string>{"solfile.puz"});
}

// Another copy renamed its new file over the name as this save looked at it: the way is
// chosen from the file the name then holds, and the save goes through.
TEST_P(SaveOrderTest, FileReplacedByAnotherCopyDuringTheLookIsSavedAllTheSame)
{
    WriteWholeFile("other-copy.puz", "another copy's save");
    g_wraps.replacedDuringTheLook = true;
    EXPECT_EQ(Save(), "");
    EXPECT_EQ(ReadWholeFile("solfile.puz"), PathBytes(*search));
    EXPECT_EQ(directory.Entries(), std::vector<std::string>{"solfile.puz"});
}

// ... and one that did so while this save wrote the old file in place: the bytes reached
// no name, and the save says so rather than report itself done.
TEST_P(SaveOrderTest, SaveInPlaceOvertakenByAnotherCopyIsNotReportedDone)
{
    const std::string note = "kept with the name";
    ASSERT_EQ(::setxattr("solfile.puz", "user.note", note.data(), note.size(), 0), 0);
    g_wraps.failing = Step::GiveAttribute; // so the old file is written in place
    WriteWholeFile("other-copy.puz", "another copy's save");
    g_wraps.replacedDuringTheWrite = true;
    const std::string failure = Save();
    EXPECT_NE(failure.find("another save replaced the file meanwhile"), std::string::npos) << failure;
    EXPECT_EQ(ReadWholeFile("solfile.puz"), "another copy's save");
    EXPECT_EQ(directory.Entries(), std::vector<std::string>{"solfile.puz"});
}

// The new file takes the old one's attributes before anything is written; one that it
// cannot be given sends the save to the old file itself, written in place, which keeps
// it, and no temporary is left.
TEST_P(SaveOrderTest, AttributeThatCannotBeGivenMeansTheFileIsWrittenInPlace)
{
    const std::string note = "kept with the name";
    ASSERT_EQ(::setxattr("solfile.puz", "user.note", note.data(), note.size(), 0), 0);
    struct stat before {};
    ASSERT_EQ(::stat("solfile.puz", &before), 0);
    g_wraps.failing = Step::GiveAttribute;
    EXPECT_EQ(Save(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"give user.note", "flush file"}));
    EXPECT_EQ(ReadWholeFile("solfile.puz"), PathBytes(*search));
    struct stat after {};
    ASSERT_EQ(::stat("solfile.puz", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    std::string value(64, '\0');
    value.resize(static_cast<std::size_t>(std::max<ssize_t>(
        ::getxattr("solfile.puz", "user.note", value.data(), value.size()), 0)));
    EXPECT_EQ(value, note);
    EXPECT_EQ(directory.Entries(), std::vector<std::string>{"solfile.puz"});

    g_wraps.failing = Step::None; // given, the file is replaced
    EXPECT_EQ(Save(), "");
    EXPECT_EQ(log.front(), "give user.note");
    ASSERT_EQ(::stat("solfile.puz", &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
}

// A save killed while its temporary had a name (its helper killed between naming and
// renaming, or on a file system without unnamed files) left it behind: a later save, of
// either kind, removes it, knowing it for this program's by the file number its name
// carries and by the lock no running save holds on it; and removes nothing else.
TEST_P(SaveOrderTest, LeftoverTemporariesOfThisProgramAreRemovedAndNothingElse)
{
    // A file named as a temporary carrying its own number.
    const auto numbered = [](const std::string& scratch) {
        WriteWholeFile(scratch, "left by a killed save");
        struct stat info {};
        EXPECT_EQ(::stat(scratch.c_str(), &info), 0);
        const std::string name = kTemporaryPrefix + std::to_string(info.st_ino) + "-Ab12Cd";
        EXPECT_EQ(::rename(scratch.c_str(), name.c_str()), 0);
        return name;
    };
    const std::string leftover = numbered("scratch");
    const std::string running = numbered("scratch"); // a save of another copy still at work
    const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_EQ(::link(numbered("scratch").c_str(), "user-link"), 0); // a second link: not ours alone
    WriteWholeFile(std::string(kTemporaryPrefix) + "12345-Ab12Cd", "a user's file of another number");
    WriteWholeFile(std::string(kTemporaryPrefix) + "Ab12Cd", "a user's file in the pattern of old"); // an hour old
    const timespec aged[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (std::string(kTemporaryPrefix) + "Ab12Cd").c_str(), aged, 0), 0);
    WriteWholeFile("solfile.puz.Ab12Cd", "a user's look-alike");
    struct stat file {};
    ASSERT_EQ(::stat("solfile.puz", &file), 0);
    ASSERT_EQ(::symlink("solfile.puz", (kTemporaryPrefix + std::to_string(file.st_ino) + "-Symlnk").c_str()), 0);
    std::vector<std::string> expected = directory.Entries();
    expected.erase(std::find(expected.begin(), expected.end(), leftover));
    EXPECT_EQ(Save(), "");
    EXPECT_EQ(directory.Entries(), expected);
    ::close(held);
}

INSTANTIATE_TEST_SUITE_P(UnnamedOrNamedTemporary, SaveOrderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Named" : "Unnamed"; });

} // namespace
