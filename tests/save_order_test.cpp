// SPDX-License-Identifier: MIT
// The steps of a save that replaces its file, in their order, and a failure at each of
// them. This binary is linked with --wrap for openat, fsync, linkat and renameat, so the
// file layer's calls go through the __wrap_ functions below, which log them and can
// fail one, or refuse unnamed files as some file systems do.
#include "engine_test_access.h"

#include "exceptions.h"
#include "recording_dc.h"
#include "scoped_working_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

enum class Step { None, FlushFile, NameTemporary, Rename, FlushFolder };

struct Wraps {
    bool refuseUnnamed = false; // as a file system without O_TMPFILE does
    Step failing = Step::None;
    std::vector<std::string> log;
};
Wraps g_wraps;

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

// The temporary's random part left out: "solfile.puz.XXXXXX" is logged as "solfile.puz.*".
std::string Shown(const char* name)
{
    const std::string text = name;
    const auto dot = text.rfind('.');
    return dot != std::string::npos && text.substr(0, dot) == "solfile.puz" && text.size() == dot + 7
               ? "solfile.puz.*"
               : text;
}

} // namespace

extern "C" {
int __real_openat(int folder, const char* name, int flags, ...);
int __real_fsync(int fd);
int __real_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
int __real_renameat(int fromFolder, const char* from, int toFolder, const char* to);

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
    g_wraps.log.push_back(folder ? "flush folder" : "flush file");
    return FailsAt(folder ? Step::FlushFolder : Step::FlushFile) ? -1 : __real_fsync(fd);
}

int __wrap_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    g_wraps.log.push_back("name " + Shown(to));
    return FailsAt(Step::NameTemporary) ? -1 : __real_linkat(fromFolder, from, toFolder, to, flags);
}

int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    g_wraps.log.push_back("rename " + Shown(from) + " to " + Shown(to));
    return FailsAt(Step::Rename) ? -1 : __real_renameat(fromFolder, from, toFolder, to);
}
}

namespace {

class SaveOrderTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        g_wraps = {};
        g_wraps.refuseUnnamed = GetParam();
        search = MakeEngine();
        RunSearchToEnd(*search);
        WriteWholeFile("solfile.puz", old);
    }
    void TearDown() override { g_wraps = {}; }

    // The save, with the failure it raised (empty when it succeeded).
    std::string Save()
    {
        g_wraps.log.clear();
        try {
            EXPECT_EQ(search->SaveSolution(&dc), 1);
        } catch (const CFileException& failure) {
            return failure.Description();
        }
        return {};
    }

    ScopedWorkingDirectory directory;
    CRecordingDC dc;
    std::unique_ptr<CBoardSearch> search;
    const std::string old = std::string(60, '1');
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
        expected.push_back("name solfile.puz.*");
    expected.insert(expected.end(), {"rename solfile.puz.* to solfile.puz", "flush folder"});
    EXPECT_EQ(g_wraps.log, expected);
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

INSTANTIATE_TEST_SUITE_P(UnnamedOrNamedTemporary, SaveOrderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Named" : "Unnamed"; });

} // namespace
