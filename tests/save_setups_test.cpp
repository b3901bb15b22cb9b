// SPDX-License-Identifier: MIT
// Save in the setups users meet: shared and foreign folders, other users' files, hard
// and symbolic links, read-only files, a full disk, a file-size limit. The user's side runs
// in a child process, as the unprivileged user `nobody` when root runs the suite. Cases on
// a user's own files (an access control list, a user attribute, a setgid bit) run for a
// developer who is not root too, on their own files; the rest need root to be set up. A
// case that cannot be set up fails.
#include "engine_test_access.h"

#include "exceptions.h"
#include "needs_root.h"
#include "recording_dc.h"
#include "scoped_working_directory.h"
#include "solution_file_texts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

// A save in place writes its file with one pwrite; linked with --wrap=pwrite, this binary
// can hold it there a moment after the write, before the cut that follows, to let another
// copy of the program in between if it could.
namespace {
useconds_t g_pauseAfterPwriteUs = 0;
}
extern "C" ssize_t __real_pwrite(int fd, const void* buffer, size_t count, off_t offset);
extern "C" ssize_t __wrap_pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    const ssize_t put = __real_pwrite(fd, buffer, count, offset);
    if (g_pauseAfterPwriteUs != 0)
        usleep(g_pauseAfterPwriteUs);
    return put;
}

namespace {

constexpr uid_t kRoot = 0;
// The user who saves their own files: `nobody` when root runs the suite and sets the cases
// up for them; otherwise the developer who runs it, on their own files.
const uid_t kTheUser = geteuid() == kRoot ? 65534 : geteuid();
const gid_t kTheUsersGroup = geteuid() == kRoot ? 65534 : getegid();
constexpr gid_t kUsers = 100; // Debian's "users"

const std::string& NewBytes() { return SolvedPathBytes(); }
const std::string kOldBytes(60, '1');

// An engine in the done state holding `bytes` as its path, loaded the way a user would.
std::unique_ptr<CBoardSearch> EngineHolding(const std::string& bytes)
{
    ScopedWorkingDirectory scratch;
    WriteWholeFile("solfile.puz", bytes);
    auto search = MakeEngine();
    CRecordingDC quiet(false);
    search->LoadSolution(&quiet);
    return search;
}

struct SaveOutcome {
    int result = 0;
    std::string failure; // the platform's report, when the save raised one
    std::vector<std::string> texts;
};

// Saves from `folder` as `user` with the given groups (the first its own) in a child
// process, with umask 022 and, if asked, a file-size limit.
SaveOutcome SaveAs(uid_t user, const std::vector<gid_t>& groups, const fs::path& folder,
                   std::optional<rlim_t> sizeLimit = {})
{
    auto search = EngineHolding(NewBytes());
    int channel[2];
    if (pipe(channel) != 0)
        return {0, "no pipe", {}};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        int status = 0;
        if (user != geteuid())
            status |= setgroups(groups.size(), groups.data()) | setgid(groups.front()) | setuid(user);
        umask(022);
        status |= chdir(folder.c_str());
        if (sizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*sizeLimit, *sizeLimit};
            status |= setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::ostringstream out;
        if (status != 0) {
            out << "0\nthe child could not become the user\n";
        } else {
            CRecordingDC dc;
            std::string failure;
            int result = 0;
            try {
                result = search->SaveSolution(&dc);
            } catch (const CFileException& e) {
                failure = e.Description();
            }
            out << result << "\n" << failure << "\n";
            for (const auto& text : dc.Texts())
                out << text.text << "\n";
        }
        const std::string report = out.str();
        const ssize_t written = write(channel[1], report.data(), report.size());
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::istringstream in(report);
    SaveOutcome outcome;
    std::string line;
    std::getline(in, line);
    outcome.result = line.empty() ? 0 : std::stoi(line);
    std::getline(in, outcome.failure);
    while (std::getline(in, line))
        outcome.texts.push_back(line);
    return outcome;
}

std::vector<std::string> SortedEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat StatOf(const fs::path& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

// Fails the test (never skips) when root cannot set something up.
void Require(bool done, const std::string& what)
{
    if (!done)
        ADD_FAILURE() << "cannot set the case up: " << what << " (" << std::strerror(errno) << ")";
}

void MakeFolder(const fs::path& path, uid_t owner, mode_t mode)
{
    Require(mkdir(path.c_str(), 0700) == 0 || errno == EEXIST, "mkdir " + path.string());
    Require(chown(path.c_str(), owner, owner == kRoot ? 0 : kTheUsersGroup) == 0, "chown " + path.string());
    Require(chmod(path.c_str(), mode) == 0, "chmod " + path.string());
}

void MakeFile(const fs::path& path, const std::string& bytes, uid_t owner, gid_t group, mode_t mode)
{
    WriteWholeFile(path.string(), bytes);
    Require(fs::file_size(path) == bytes.size(), "write " + path.string());
    Require(chown(path.c_str(), owner, group) == 0, "chown " + path.string());
    Require(chmod(path.c_str(), mode) == 0, "chmod " + path.string());
}

void MakeLink(const fs::path& path, const fs::path& target, uid_t owner)
{
    Require(symlink(target.c_str(), path.c_str()) == 0, "symlink " + path.string());
    Require(lchown(path.c_str(), owner, owner == kRoot ? 0 : kTheUsersGroup) == 0, "lchown " + path.string());
}

// What one case must leave: `file` (relative to the case's base) with its content and
// identity, the case folder's entries, and what the user was told.
struct Expected {
    int result;                       // 1 saved, -1 refused, 0 failure raised
    std::string failureHas;           // part of the raised report
    std::vector<std::string> texts;
    std::string file = "case/solfile.puz";
    std::optional<std::string> content;  // empty: the file does not exist
    uid_t owner = kTheUser;
    gid_t group = kTheUsersGroup;
    mode_t mode = 0644;
    nlink_t links = 1;
    bool inodeKept = false;
    std::vector<std::string> entries;
    // Further files of the case folder that must stay byte for byte, on the same inode.
    std::vector<std::string> untouched = {};
    // The access control list (as getfacl prints it), the note attributes and the
    // capability of `file` must be as before.
    bool attributesKept = false;
};

struct SaveCase {
    const char* name;
    uid_t saver;
    std::function<void(const fs::path& base)> setUp; // folder "case" under base is where the save runs
    Expected expected;
    std::optional<rlim_t> sizeLimit = {};
    std::vector<gid_t> saverGroups = {kTheUsersGroup};
    // Set up on the saver's own files and folders alone: a developer who is not root runs it.
    bool theUsersOwn = false;
};

const std::vector<std::string> kRefused = {"solfile.puz could not be opened."};

// A user's own files whose names begin like the solution file's, one of them in the
// pattern saves named their temporaries with before.
const std::vector<std::string> kLookAlikes = {"solfile.puz.backup", "solfile.puz.2024v1", "solfile.puz.XyZ123"};

void MakeLookAlikes(const fs::path& folder, uid_t owner)
{
    for (const std::string& name : kLookAlikes)
        MakeFile(folder / name, "the user's own " + name, owner, owner == kRoot ? 0 : kTheUsersGroup, 0644);
}

std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

// The access control list as getfacl prints it, and the user.note, trusted.note and
// security.capability attributes.
std::string AttributesOf(const fs::path& file)
{
    std::string out = RunCommand("getfacl --absolute-names " + file.string() + " 2>&1");
    for (const char* name : {"user.note", "trusted.note", "security.capability"}) {
        std::string value(256, '\0');
        const ssize_t length = getxattr(file.c_str(), name, value.data(), value.size());
        value.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        out += std::string(name) + "=" + value + "\n";
    }
    return out;
}

// A file capability (revision 2): binding to a privileged port.
void SetCapability(const fs::path& path)
{
    const std::array<std::uint32_t, 5> capability = {0x02000000, 1u << 10, 0, 0, 0};
    Require(setxattr(path.c_str(), "security.capability", capability.data(), sizeof capability, 0) == 0,
            "setxattr security.capability");
}

bool HoldsUserAttributes(const fs::path& folder)
{
    const fs::path probe = folder / "probe";
    WriteWholeFile(probe.string(), "");
    const bool held = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    fs::remove(probe);
    return held;
}

void SetNote(const fs::path& path)
{
    const std::string note = "kept with the name";
    Require(setxattr(path.c_str(), "user.note", note.data(), note.size(), 0) == 0, "setxattr user.note");
}

// Every new file in the folder lets in a named user.
void SetDefaultAccessControlList(const fs::path& folder)
{
    Require(std::system(("setfacl -d -m u:daemon:rw-,u::rw-,g::r--,o::r-- " + folder.string()).c_str()) == 0,
            "setfacl -d");
}

// A file with an access control list that lets in a named user and a named group, whose
// mask (rw-) differs from the owning group's own permission (r--), and a user attribute.
void MakeFileWithAttributes(const fs::path& path)
{
    MakeFile(path, kOldBytes, kTheUser, kTheUsersGroup, 0640);
    Require(std::system(("setfacl -m u:daemon:rw-,g:users:r-- " + path.string()).c_str()) == 0, "setfacl");
    SetNote(path);
    Require(AttributesOf(path).find("user:daemon:rw-") != std::string::npos, "an access control list");
}

// The user's file of `mode` in a folder of theirs, with a second link, other.puz.
void UsersFileWithASecondLink(const fs::path& b, mode_t mode)
{
    MakeFolder(b / "case", kTheUser, 0755);
    MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, mode);
    Require(link((b / "case/solfile.puz").c_str(), (b / "case/other.puz").c_str()) == 0, "link");
}

// Setups that both the owner and root save.
void NobodysFileWithANote(const fs::path& b)
{
    MakeFolder(b / "case", kTheUser, 0755);
    MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0644);
    SetNote(b / "case/solfile.puz");
}

void NobodysFileWithoutAListInAFolderWithADefaultOne(const fs::path& b)
{
    MakeFolder(b / "case", kTheUser, 0755);
    SetDefaultAccessControlList(b / "case");
    MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0644);
    Require(std::system(("setfacl -b " + (b / "case/solfile.puz").string()).c_str()) == 0, "setfacl -b");
}

void NobodysFileWithAList(const fs::path& b)
{
    MakeFolder(b / "case", kTheUser, 0755);
    MakeFileWithAttributes(b / "case/solfile.puz");
}

void NobodysFileWithAListInAFolderWithADefaultOne(const fs::path& b)
{
    MakeFolder(b / "case", kTheUser, 0755);
    SetDefaultAccessControlList(b / "case");
    MakeFileWithAttributes(b / "case/solfile.puz");
}

void NobodysFileWithATrustedNote(const fs::path& b)
{
    MakeFolder(b / "case", kTheUser, 0755);
    MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0644);
    const std::string value = "root's";
    Require(setxattr((b / "case/solfile.puz").c_str(), "trusted.note", value.data(), value.size(), 0) == 0,
            "setxattr trusted.note");
}

std::vector<SaveCase> Cases()
{
    const std::string& fresh = NewBytes();
    return {
        {"PlainFolder", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0644);
         },
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0644, 1, false, {"solfile.puz"}},
         std::nullopt, {kTheUsersGroup}, true},
        {"WritableFileInAFolderTheUserMayNotWrite", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kRoot, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kRoot, 0, 0666);
         },
         {1, "", {}, "case/solfile.puz", fresh, kRoot, 0, 0666, 1, true, {"solfile.puz"}}},
        {"AnotherUsersWorldWritableFileInAStickyFolder", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kRoot, 01777);
             MakeFile(b / "case/solfile.puz", kOldBytes, kRoot, 0, 0666);
         },
         {1, "", {}, "case/solfile.puz", fresh, kRoot, 0, 0666, 1, true, {"solfile.puz"}}},
        {"FileWithASecondHardLink", kTheUser,
         [](const fs::path& b) { UsersFileWithASecondLink(b, 0644); },
         {1, "", {}, "case/other.puz", fresh, kTheUser, kTheUsersGroup, 0644, 2, true, {"other.puz", "solfile.puz"}},
         std::nullopt, {kTheUsersGroup}, true},
        {"AnotherUsersFileSavedByRoot", kRoot,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0640);
         },
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0640, 1, false, {"solfile.puz"}}},
        {"SymbolicLinkToAFile", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFolder(b / "case/data", kTheUser, 0755);
             MakeFile(b / "case/data/real.puz", kOldBytes, kTheUser, kTheUsersGroup, 0600);
             MakeLink(b / "case/solfile.puz", "data/real.puz", kTheUser);
         },
         {1, "", {}, "case/data/real.puz", fresh, kTheUser, kTheUsersGroup, 0600, 1, false, {"data", "solfile.puz"}},
         std::nullopt, {kTheUsersGroup}, true},
        {"LinkPlantedByAnotherUserInAStickyFolder", kRoot,
         [](const fs::path& b) {
             MakeFolder(b / "case", kRoot, 01777);
             MakeFile(b / "victim", kOldBytes, kRoot, 0, 0644);
             MakeLink(b / "case/solfile.puz", b / "victim", kTheUser);
         },
         {-1, "", kRefused, "victim", kOldBytes, kRoot, 0, 0644, 1, true, {"solfile.puz"}}},
        {"DanglingLinkPlantedByAnotherUserInAStickyFolder", kRoot,
         [](const fs::path& b) {
             MakeFolder(b / "case", kRoot, 01777);
             MakeLink(b / "case/solfile.puz", b / "created-by-root", kTheUser);
         },
         {-1, "", kRefused, "created-by-root", std::nullopt, 0, 0, 0, 0, false, {"solfile.puz"}}},
        // A second link in a shared sticky folder may be another user's doing: such a
        // file is not written (nor read), as the kernel would not have let it be linked
        // there with its protection on.
        {"SecondHardLinkInASharedStickyFolder", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 01777);
             MakeFile(b / "elsewhere.puz", kOldBytes, kTheUser, kTheUsersGroup, 0644);
             Require(link((b / "elsewhere.puz").c_str(), (b / "case/solfile.puz").c_str()) == 0, "link");
         },
         {-1, "", kRefused, "elsewhere.puz", kOldBytes, kTheUser, kTheUsersGroup, 0644, 2, true, {"solfile.puz"}},
         std::nullopt, {kTheUsersGroup}, true},
        {"HardLinkPlantedInAStickyFolderSavedByRoot", kRoot,
         [](const fs::path& b) {
             MakeFolder(b / "case", kRoot, 01777);
             MakeFile(b / "victim", kOldBytes, kRoot, 0, 0600);
             Require(link((b / "victim").c_str(), (b / "case/solfile.puz").c_str()) == 0, "link");
         },
         {-1, "", kRefused, "victim", kOldBytes, kRoot, 0, 0600, 2, true, {"solfile.puz"}}},
        {"ReadOnlyFile", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0444);
         },
         {-1, "", kRefused, "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0444, 1, true, {"solfile.puz"}},
         std::nullopt, {kTheUsersGroup}, true},
        {"MissingFileInAWritableFolder", kTheUser, [](const fs::path& b) { MakeFolder(b / "case", kTheUser, 0755); },
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0644, 1, false, {"solfile.puz"}},
         std::nullopt, {kTheUsersGroup}, true},
        {"MissingFileInAReadOnlyFolder", kTheUser, [](const fs::path& b) { MakeFolder(b / "case", kRoot, 0755); },
         {-1, "", kRefused, "case/solfile.puz", std::nullopt, 0, 0, 0, 0, false, {}}},
        {"FullFileSystem", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kRoot, 0755);
             Require(mount("tmpfs", (b / "case").c_str(), "tmpfs", 0, "size=64k,mode=0755,uid=65534,gid=65534") == 0,
                     "mount a small tmpfs");
             MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0644);
             // Fill what is left, as the user.
             const int fd = open((b / "case/filler").c_str(), O_CREAT | O_WRONLY, 0644);
             const std::string block(4096, 'x');
             while (write(fd, block.data(), block.size()) > 0) {
             }
             Require(errno == ENOSPC, "fill the file system");
             close(fd);
             Require(chown((b / "case/filler").c_str(), kTheUser, kTheUsersGroup) == 0, "chown filler");
         },
         {0, std::strerror(ENOSPC), {}, "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0644, 1, true,
          {"filler", "solfile.puz"}}},
        {"FileSizeLimit", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0644);
         },
         {0, std::strerror(EFBIG), {}, "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0644, 1, true,
          {"solfile.puz"}},
         1000, {kTheUsersGroup}, true},
        {"UsersOwnLookAlikeFilesBesideIt", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0644);
             MakeLookAlikes(b / "case", kTheUser);
         },
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0644, 1, false,
          {"solfile.puz", "solfile.puz.2024v1", "solfile.puz.XyZ123", "solfile.puz.backup"},
          {"case/solfile.puz.backup", "case/solfile.puz.2024v1", "case/solfile.puz.XyZ123"}},
         std::nullopt, {kTheUsersGroup}, true},
        {"RootsOwnLookAlikeFilesBesideIt", kRoot,
         [](const fs::path& b) {
             MakeFolder(b / "case", kRoot, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kRoot, 0, 0644);
             MakeLookAlikes(b / "case", kRoot);
         },
         {1, "", {}, "case/solfile.puz", fresh, kRoot, 0, 0644, 1, false,
          {"solfile.puz", "solfile.puz.2024v1", "solfile.puz.XyZ123", "solfile.puz.backup"},
          {"case/solfile.puz.backup", "case/solfile.puz.2024v1", "case/solfile.puz.XyZ123"}}},
        // Replaced, with everything the file carried: its access control list, its mask
        // apart from the group's own permission, and a user attribute.
        {"FileWithAnAccessControlListSavedByItsOwner", kTheUser,
         NobodysFileWithAList,
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0660, 1, false, {"solfile.puz"}, {}, true},
         std::nullopt, {kTheUsersGroup}, true},
        {"FileWithAnAccessControlListSavedByRoot", kRoot,
         NobodysFileWithAList,
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0660, 1, false, {"solfile.puz"}, {}, true}},
        // As a browser marks a download: a user attribute alone.
        {"FileWithAUserAttributeSavedByItsOwner", kTheUser,
         NobodysFileWithANote,
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0644, 1, false, {"solfile.puz"}, {}, true},
         std::nullopt, {kTheUsersGroup}, true},
        {"FileWithAUserAttributeSavedByRoot", kRoot,
         NobodysFileWithANote,
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0644, 1, false, {"solfile.puz"}, {}, true}},
        {"FileWithoutAnAccessControlListInAFolderWithADefaultOneSavedByRoot", kRoot,
         NobodysFileWithoutAListInAFolderWithADefaultOne,
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0644, 1, false, {"solfile.puz"}, {}, true}},
        {"ReadOnlyFileSavedByRoot", kRoot,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0444);
         },
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0444, 1, false, {"solfile.puz"}}},
        {"FileOfAGroupTheOwnerIsNotInSavedByRoot", kRoot,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, 0, 0644);
         },
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, 0, 0644, 1, false, {"solfile.puz"}}},
        // A folder whose default access control list every new file inherits: the new
        // file drops what the old one lacked, and keeps what it had.
        {"FileWithoutAnAccessControlListInAFolderWithADefaultOneSavedByItsOwner", kTheUser,
         NobodysFileWithoutAListInAFolderWithADefaultOne,
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0644, 1, false, {"solfile.puz"}, {}, true},
         std::nullopt, {kTheUsersGroup}, true},
        {"FileWithAnAccessControlListInAFolderWithADefaultOneSavedByItsOwner", kTheUser,
         NobodysFileWithAListInAFolderWithADefaultOne,
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0660, 1, false, {"solfile.puz"}, {}, true},
         std::nullopt, {kTheUsersGroup}, true},
        {"FileWithAnAccessControlListInAFolderWithADefaultOneSavedByRoot", kRoot,
         NobodysFileWithAListInAFolderWithADefaultOne,
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0660, 1, false, {"solfile.puz"}, {}, true}},
        // An attribute only root may read or give: root's save keeps it on a new file.
        {"FileWithATrustedAttributeSavedByRoot", kRoot,
         NobodysFileWithATrustedNote,
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0644, 1, false, {"solfile.puz"}, {}, true}},
        // Invisible to its owner, so beyond a save of theirs: the new file is without it.
        {"FileWithATrustedAttributeSavedByItsOwner", kTheUser,
         NobodysFileWithATrustedNote,
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0644, 1, false, {"solfile.puz"}}},
        {"FileWithASecondHardLinkSavedByRoot", kRoot,
         [](const fs::path& b) { UsersFileWithASecondLink(b, 0644); },
         {1, "", {}, "case/other.puz", fresh, kTheUser, kTheUsersGroup, 0644, 2, true, {"other.puz", "solfile.puz"}}},
        // A second link and an access control list: only in place keeps both.
        {"FileWithASecondHardLinkAndAnAccessControlList", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFileWithAttributes(b / "case/solfile.puz");
             Require(link((b / "case/solfile.puz").c_str(), (b / "case/other.puz").c_str()) == 0, "link");
         },
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0660, 2, true, {"other.puz", "solfile.puz"},
          {}, true},
         std::nullopt, {kTheUsersGroup}, true},
        // Bits the user may give their own file of their own group, which a write strips:
        // given back after the bytes, whether the file is replaced or written in place.
        {"FileWithTheSetuidAndSetgidBitsOfTheUsersOwn", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 06755);
         },
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 06755, 1, false, {"solfile.puz"}},
         std::nullopt, {kTheUsersGroup}, true},
        {"FileWithTheSetuidBitAndASecondHardLink", kTheUser,
         [](const fs::path& b) { UsersFileWithASecondLink(b, 04755); },
         {1, "", {}, "case/other.puz", fresh, kTheUser, kTheUsersGroup, 04755, 2, true, {"other.puz", "solfile.puz"}},
         std::nullopt, {kTheUsersGroup}, true},
        // A file capability, which only root gives and every write takes away: root's save
        // keeps it, on a new file and in place.
        {"FileWithACapabilitySavedByRoot", kRoot,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kTheUsersGroup, 0755);
             SetCapability(b / "case/solfile.puz");
         },
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kTheUsersGroup, 0755, 1, false, {"solfile.puz"}, {}, true}},
        {"FileWithACapabilityAndASecondHardLinkSavedByRoot", kRoot,
         [](const fs::path& b) {
             UsersFileWithASecondLink(b, 0755);
             SetCapability(b / "case/solfile.puz");
         },
         {1, "", {}, "case/other.puz", fresh, kTheUser, kTheUsersGroup, 0755, 2, true, {"other.puz", "solfile.puz"},
          {}, true}},
        {"FileOfASupplementaryGroupOfTheUser", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, kUsers, 0640);
         },
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, kUsers, 0640, 1, false, {"solfile.puz"}},
         std::nullopt,
         {kTheUsersGroup, kUsers}},
        {"FileOfAGroupTheUserIsNotIn", kTheUser,
         [](const fs::path& b) {
             MakeFolder(b / "case", kTheUser, 0755);
             MakeFile(b / "case/solfile.puz", kOldBytes, kTheUser, 0, 0644);
         },
         {1, "", {}, "case/solfile.puz", fresh, kTheUser, 0, 0644, 1, true, {"solfile.puz"}}},
    };
}

// Named after what it sets up, so that a case's name is the same from run to run.
void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class SaveSetupTest : public ::testing::TestWithParam<SaveCase> {
protected:
    void SetUp() override
    {
        if (!GetParam().theUsersOwn)
            REQUIRE_ROOT("it sets up other users' files and saves as another user");
        else if (!HoldsUserAttributes(fs::current_path()))
            GTEST_SKIP() << "the temporary folder's file system holds no user attributes (tmpfs before Linux 6.6)";
        // The base lets `nobody` pass through to the case folder.
        ASSERT_EQ(chmod(fs::current_path().c_str(), 0755), 0);
    }
    void TearDown() override { umount2((base / "case").c_str(), MNT_DETACH); }

    ScopedWorkingDirectory directory;
    const fs::path base = fs::current_path();
};

TEST_P(SaveSetupTest, KeepsWhatAPlainWriteWouldKeep)
{
    const SaveCase& c = GetParam();
    c.setUp(base);
    ASSERT_FALSE(HasFailure());
    const fs::path file = base / c.expected.file;
    const struct stat before = StatOf(file);
    const bool wasLink = fs::is_symlink(base / "case/solfile.puz");
    const std::string attributesBefore = c.expected.attributesKept ? AttributesOf(file) : "";
    std::vector<std::pair<std::string, struct stat>> untouchedBefore;
    for (const std::string& name : c.expected.untouched)
        untouchedBefore.emplace_back(ReadWholeFile((base / name).string()), StatOf(base / name));

    const SaveOutcome outcome = SaveAs(c.saver, c.saverGroups, base / "case", c.sizeLimit);

    const Expected& e = c.expected;
    EXPECT_EQ(outcome.result, e.result) << outcome.failure;
    if (e.failureHas.empty())
        EXPECT_EQ(outcome.failure, "");
    else
        EXPECT_NE(outcome.failure.find(e.failureHas), std::string::npos) << outcome.failure;
    EXPECT_EQ(outcome.texts, e.texts);
    EXPECT_EQ(SortedEntries(base / "case"), e.entries);
    EXPECT_EQ(fs::is_symlink(base / "case/solfile.puz"), wasLink) << "a link stays a link";
    for (std::size_t i = 0; i < e.untouched.size(); ++i) {
        const fs::path other = base / e.untouched[i];
        EXPECT_EQ(ReadWholeFile(other.string()), untouchedBefore[i].first) << e.untouched[i];
        EXPECT_EQ(StatOf(other).st_ino, untouchedBefore[i].second.st_ino) << e.untouched[i];
    }
    if (e.attributesKept) {
        EXPECT_EQ(AttributesOf(file), attributesBefore);
    }
    if (!e.content) {
        EXPECT_FALSE(fs::exists(file));
        return;
    }
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(ReadWholeFile(file.string()) == *e.content) << "content of " << e.file;
    const struct stat after = StatOf(file);
    EXPECT_EQ(after.st_uid, e.owner);
    EXPECT_EQ(after.st_gid, e.group);
    EXPECT_EQ(after.st_mode & 07777, e.mode);
    EXPECT_EQ(after.st_nlink, e.links);
    EXPECT_EQ(after.st_ino == before.st_ino, e.inodeKept);
}

INSTANTIATE_TEST_SUITE_P(Setups, SaveSetupTest, ::testing::ValuesIn(Cases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Open in the setups an attacker leaves: nothing but a regular file the save would write
// is read, and nothing else is even opened (an inotify watch on what the name leads to
// sees every open but the look without opening that decides).
struct OpenCase {
    const char* name;
    bool asRoot;                                      // the reader; otherwise whoever runs the suite
    std::function<fs::path(const fs::path& base)> setUp; // returns what the name leads to
    bool read;                                        // the solution is read
};

std::vector<OpenCase> OpenCases()
{
    const auto plainFolder = [](const fs::path& b) { MakeFolder(b / "case", kTheUser, 0755); };
    const auto sharedFolder = [](const fs::path& b) { MakeFolder(b / "case", kTheUser, 01777); };
    return {
        {"PlainFile", false,
         [=](const fs::path& b) {
             plainFolder(b);
             MakeFile(b / "case/solfile.puz", NewBytes(), kTheUser, kTheUsersGroup, 0644);
             return b / "case/solfile.puz";
         },
         true},
        {"Fifo", false,
         [=](const fs::path& b) {
             plainFolder(b);
             Require(mkfifo((b / "case/solfile.puz").c_str(), 0644) == 0, "mkfifo");
             return b / "case/solfile.puz";
         },
         false},
        {"LinkToADevice", false,
         [=](const fs::path& b) {
             plainFolder(b);
             MakeLink(b / "case/solfile.puz", "/dev/zero", kTheUser);
             return fs::path("/dev/zero");
         },
         false},
        {"SecondHardLinkInASharedStickyFolder", false,
         [=](const fs::path& b) {
             sharedFolder(b);
             MakeFile(b / "elsewhere.puz", NewBytes(), kTheUser, kTheUsersGroup, 0644);
             Require(link((b / "elsewhere.puz").c_str(), (b / "case/solfile.puz").c_str()) == 0, "link");
             return b / "elsewhere.puz";
         },
         false},
        {"LinkPlantedByAnotherUserInAStickyFolder", true,
         [](const fs::path& b) {
             MakeFolder(b / "case", kRoot, 01777);
             MakeFile(b / "secret", NewBytes(), kRoot, 0, 0600);
             MakeLink(b / "case/solfile.puz", b / "secret", kTheUser);
             return b / "secret";
         },
         false},
        {"HardLinkPlantedInAStickyFolder", true,
         [](const fs::path& b) {
             MakeFolder(b / "case", kRoot, 01777);
             MakeFile(b / "secret", NewBytes(), kRoot, 0, 0600);
             Require(link((b / "secret").c_str(), (b / "case/solfile.puz").c_str()) == 0, "link");
             return b / "secret";
         },
         false},
    };
}

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class OpenSetupTest : public ::testing::TestWithParam<OpenCase> {
protected:
    void SetUp() override
    {
        if (GetParam().asRoot)
            REQUIRE_ROOT("it plants another user's link for root to open");
        ASSERT_EQ(chmod(fs::current_path().c_str(), 0755), 0);
    }

    ScopedWorkingDirectory directory;
    const fs::path base = fs::current_path();
};

TEST_P(OpenSetupTest, ReadsOnlyAFileASaveWouldWrite)
{
    const OpenCase& c = GetParam();
    const fs::path leadsTo = c.setUp(base);
    ASSERT_FALSE(HasFailure());
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, leadsTo.c_str(), IN_OPEN), 0) << leadsTo;

    auto loader = MakeEngine();
    CRecordingDC dc;
    fs::current_path(base / "case");
    const std::int32_t steps = loader->LoadSolution(&dc);
    fs::current_path(base);

    // The open events are queued as the opens are made: all are in by now.
    std::array<char, 4096> events{};
    const ssize_t got = read(watch, events.data(), events.size());
    close(watch);
    if (c.read) {
        EXPECT_EQ(steps, 116);
        EXPECT_GT(got, 0) << "the file read was opened";
    } else {
        EXPECT_EQ(steps, -1);
        ASSERT_FALSE(dc.Texts().empty());
        EXPECT_EQ(dc.Texts().back().text, kTextFileNotRead);
        EXPECT_LT(got, 0) << "opened: " << leadsTo;
    }
}

INSTANTIATE_TEST_SUITE_P(Setups, OpenSetupTest, ::testing::ValuesIn(OpenCases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Saves of `a` and `b` in turn in a child process, killed at a random moment after its
// first save of the round is done, again and again: after each kill, `check` looks at
// what was left. Waiting for that first save, not for a time, lets each kind be left
// however slowly a busy machine saves.
void KillDuringSaves(const std::string& a, const std::string& b, int kills, bool wholeGroup,
                     const std::function<void(int kill, const std::string& left)>& check)
{
    auto first = EngineHolding(a);
    auto second = EngineHolding(b);
    std::mt19937 random(20261211);
    std::uniform_int_distribution<int> delayUs(0, 6000);
    // A save killed as it names its file leaves a short-lived helper to finish the
    // rename; it becomes our child, so that we can wait for it before looking.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (int kill = 0; kill < kills; ++kill) {
        std::array<int, 2> saved{};
        ASSERT_EQ(pipe2(saved.data(), O_CLOEXEC), 0);
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            setpgid(0, 0); // a group of its own, as a program started from a shell has
            // Each round begins with the other path, so both kinds are left even where a
            // loaded machine lets a round finish one save only. Each save done is told
            // by a byte, never waiting for the reader.
            close(saved[0]);
            fcntl(saved[1], F_SETFL, O_NONBLOCK);
            CRecordingDC quiet(false);
            for (int i = kill;; ++i) {
                (i % 2 ? second : first)->SaveSolution(&quiet);
                [[maybe_unused]] const ssize_t told = write(saved[1], "s", 1);
            }
        }
        close(saved[1]);
        char done = 0;
        ASSERT_EQ(read(saved[0], &done, 1), 1) << "the saver ended before its first save";
        close(saved[0]);
        usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(wholeGroup ? -saver : saver, SIGKILL);
        while (waitpid(-1, nullptr, 0) > 0) {
        }
        check(kill, ReadWholeFile("solfile.puz"));
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A program killed at any moment of a save leaves the old file or the new one, whole,
// and nothing else: a file replaced (plain, or carrying an access control list and an
// attribute, which the new file takes on), and a file written in place (a second link)
// where old and new are of one length.
TEST(SaveCrashTest, KilledDuringSavesLeavesOneWholeFile)
{
    const std::string longBytes = NewBytes();
    const std::string shortBytes = NewBytes().substr(0, 60);
    const std::string otherLong(NewBytes().size(), '1');
    struct KillCase {
        const char* name;
        std::string a, b;
        std::function<void()> setUp;
        std::vector<std::string> entries;
    };
    const KillCase cases[] = {
        {"a plain file, replaced", longBytes, shortBytes, [] {}, {"solfile.puz"}},
        {"a file with an access control list and an attribute, replaced", longBytes, shortBytes,
         [] {
             Require(std::system("setfacl -m u:daemon:rw-,g:users:r-- solfile.puz") == 0, "setfacl");
             SetNote("solfile.puz");
         },
         {"solfile.puz"}},
        {"a file with a second link, in place", longBytes, otherLong,
         [] { Require(link("solfile.puz", "other.puz") == 0, "link"); }, {"other.puz", "solfile.puz"}},
    };
    for (const KillCase& c : cases) {
        for (const bool wholeGroup : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (wholeGroup ? ", its process group killed" : ", the program killed"));
            ScopedWorkingDirectory directory;
            WriteWholeFile("solfile.puz", c.b);
            c.setUp();
            ASSERT_FALSE(HasFailure());
            const std::string attributes = AttributesOf("solfile.puz");
            int as = 0, bs = 0;
            KillDuringSaves(c.a, c.b, 40, wholeGroup, [&](int kill, const std::string& left) {
                ASSERT_EQ(directory.Entries(), c.entries) << "after kill " << kill;
                ASSERT_TRUE(left == c.a || left == c.b) << "after kill " << kill << ": " << left.size() << " bytes";
                ASSERT_EQ(AttributesOf("solfile.puz"), attributes) << "after kill " << kill;
                (left == c.a ? as : bs) += 1;
            });
            EXPECT_GT(as, 0);
            EXPECT_GT(bs, 0);
            std::printf("%s, %s: of 40 kills, %d left the one file whole, %d the other, %d something else\n", c.name,
                        wholeGroup ? "with its process group" : "the program alone", as, bs, 40 - as - bs);
        }
    }
}

// Two copies of the program saving one file in place at once, a long path and a short
// one, never mix them: each write and cut is whole before the other's begins, even with
// a pause between the two.
// Two copies of the program saving one file of one link at once, each replacing it with
// a new file, over and over: after each round the file is one of the two, whole, with
// nothing beside it. How many saves failed (each leaving the file as it was) is printed;
// `--gtest_repeat` gives the figure over more saves.
TEST(SaveCrashTest, TwoCopiesReplacingOneFileAtOnceBothSave)
{
    ScopedWorkingDirectory directory;
    const std::string longBytes = NewBytes();
    const std::string shortBytes = NewBytes().substr(0, 60);
    WriteWholeFile("solfile.puz", shortBytes);
    auto longPath = EngineHolding(longBytes);
    auto shortPath = EngineHolding(shortBytes);
    constexpr int kRounds = 10, kSavesEach = 30;
    int failed = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::array<pid_t, 2> savers{};
        for (std::size_t i = 0; i < savers.size(); ++i) {
            savers[i] = fork();
            ASSERT_GE(savers[i], 0);
            if (savers[i] == 0) {
                CRecordingDC quiet(false);
                int notSaved = 0;
                for (int n = 0; n < kSavesEach; ++n) {
                    try {
                        notSaved += (i == 0 ? longPath : shortPath)->SaveSolution(&quiet) == 1 ? 0 : 1;
                    } catch (const CFileException&) {
                        ++notSaved;
                    }
                }
                _exit(notSaved);
            }
        }
        for (pid_t saver : savers) {
            int status = 0;
            ASSERT_EQ(waitpid(saver, &status, 0), saver);
            ASSERT_TRUE(WIFEXITED(status));
            failed += WEXITSTATUS(status);
        }
        const std::string left = ReadWholeFile("solfile.puz");
        ASSERT_TRUE(left == longBytes || left == shortBytes) << "round " << round << ": " << left.size() << " bytes";
        ASSERT_EQ(directory.Entries(), std::vector<std::string>{"solfile.puz"}) << "round " << round;
    }
    std::printf("two copies replacing one file: %d of %d saves failed\n", failed, 2 * kRounds * kSavesEach);
}

TEST(SaveCrashTest, TwoCopiesSavingInPlaceLeaveOneWholeFile)
{
    ScopedWorkingDirectory directory;
    g_pauseAfterPwriteUs = 300;
    const std::string longBytes = NewBytes();
    const std::string shortBytes = NewBytes().substr(0, 60);
    WriteWholeFile("solfile.puz", shortBytes);
    ASSERT_EQ(link("solfile.puz", "other.puz"), 0);
    auto longPath = EngineHolding(longBytes);
    auto shortPath = EngineHolding(shortBytes);
    for (int round = 0; round < 20; ++round) {
        std::array<pid_t, 2> savers{};
        for (std::size_t i = 0; i < savers.size(); ++i) {
            savers[i] = fork();
            ASSERT_GE(savers[i], 0);
            if (savers[i] == 0) {
                CRecordingDC quiet(false);
                int saved = 0;
                for (int n = 0; n < 30; ++n)
                    saved += (i == 0 ? longPath : shortPath)->SaveSolution(&quiet) == 1 ? 1 : 0;
                _exit(saved == 30 ? 0 : 1);
            }
        }
        for (pid_t saver : savers) {
            int status = 0;
            ASSERT_EQ(waitpid(saver, &status, 0), saver);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed in round " << round;
        }
        const std::string left = ReadWholeFile("solfile.puz");
        ASSERT_TRUE(left == longBytes || left == shortBytes) << "round " << round << ": " << left.size() << " bytes";
    }
    g_pauseAfterPwriteUs = 0;
}

} // namespace
