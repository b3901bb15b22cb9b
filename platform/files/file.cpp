// SPDX-License-Identifier: MIT
// Files on POSIX calls: reads that never wait, and saves that replace a file only the way
// it can be replaced unchanged.
#include "file.h"

#include "exceptions.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

// The file a save writes: a name in a folder, after following symbolic links.
struct SaveTarget {
    std::string folder;
    std::string name;
    bool exists = false;
    struct stat info {};
};

namespace {

constexpr int kMaxLinkHops = 40; // as the kernel's own limit
// How often a name is looked at again when another copy's save replaced its file between
// the look and the taking of it.
constexpr int kLooksAtAName = 10;
constexpr std::size_t kTempSuffixLength = 6;

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A sticky world-writable folder (/tmp), where other users may plant names.
bool IsShared(const struct stat& folder) { return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0; }

// The kernel's rules for shared folders, applied whether or not they are switched on
// (fs.protected_symlinks, fs.protected_hardlinks): there, a symbolic link is followed only
// when it belongs to the user or to the folder's owner; and a file of more than one link
// is not used, since another user may have linked someone else's file there. A folder
// that cannot be looked at counts as shared.
bool MayFollowLink(const struct stat& link, const std::string& folder)
{
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0)
        return false;
    return !IsShared(folderInfo) || link.st_uid == ::geteuid() || link.st_uid == folderInfo.st_uid;
}

bool MayUseFile(const struct stat& file, const std::string& folder)
{
    struct stat folderInfo {};
    return file.st_nlink <= 1 || (::stat(folder.c_str(), &folderInfo) == 0 && !IsShared(folderInfo));
}

// Follows links from `path` to the file a plain open would reach, for a save or a read.
// False where a link may not be followed, there are too many, or the file may not be used.
bool ResolveTarget(const std::string& path, SaveTarget& target)
{
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return false;
            target = {FolderOf(current), NameOf(current), false, {}};
            return true;
        }
        const std::string folder = FolderOf(current);
        if (!S_ISLNK(info.st_mode)) {
            target = {folder, NameOf(current), true, info};
            return MayUseFile(info, folder);
        }
        if (!MayFollowLink(info, folder))
            return false;
        std::array<char, 4096> link{};
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size() - 1);
        if (length <= 0)
            return false;
        const std::string pointsTo(link.data(), static_cast<std::size_t>(length));
        current = pointsTo.front() == '/' ? pointsTo : folder + "/" + pointsTo;
    }
    return false;
}

bool InGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i)
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    return false;
}

// A new file can stand in for the old one only if it can be given what the old one is
// besides its content: one link (a new file would part a second one from it), and an
// owner and group the user can give. Its mode and extended attributes are copied when it
// is made (CopyWhatTheFileIs), and where that cannot be done the old file is written in
// place after all.
bool NewFileCanStandIn(const SaveTarget& old)
{
    if (old.info.st_nlink != 1)
        return false;
    if (::geteuid() == 0)
        return true;
    return old.info.st_uid == ::geteuid() && InGroup(old.info.st_gid);
}

// Extended attributes, each name with its value. Those a user may not read (trusted.*
// for all but root) are not listed to them, and so are beyond a save.
using Attributes = std::vector<std::pair<std::string, std::string>>;

bool NoAttributesHere(ssize_t result) { return result < 0 && (errno == ENOTSUP || errno == ENOSYS); }

std::vector<std::string> SplitNames(const std::vector<char>& list)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t length = ::strnlen(list.data() + at, list.size() - at);
        if (length > 0)
            names.emplace_back(list.data() + at, length);
        at += length + 1;
    }
    return names;
}

// Through a path (the old file, which the user may be unable to open) or a descriptor
// (the new one): `list` and `get` are the l- or f- calls.
template <class List, class Get>
bool ReadAttributes(List list, Get get, Attributes& out)
{
    out.clear();
    const ssize_t size = list(nullptr, 0);
    if (size == 0 || NoAttributesHere(size))
        return true;
    if (size < 0)
        return false;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t listed = list(names.data(), names.size());
    if (listed < 0)
        return false;
    names.resize(static_cast<std::size_t>(listed));
    for (const std::string& name : SplitNames(names)) {
        const ssize_t length = get(name.c_str(), nullptr, 0);
        if (length < 0)
            return false;
        std::string value(static_cast<std::size_t>(length), '\0');
        const ssize_t got = get(name.c_str(), value.data(), value.size());
        if (got < 0)
            return false;
        value.resize(static_cast<std::size_t>(got));
        out.emplace_back(name, value);
    }
    return true;
}

bool AttributesOfPath(const std::string& path, Attributes& out)
{
    return ReadAttributes([&](char* list, std::size_t size) { return ::llistxattr(path.c_str(), list, size); },
                          [&](const char* name, void* value, std::size_t size) {
                              return ::lgetxattr(path.c_str(), name, value, size);
                          },
                          out);
}

bool AttributesOfFd(int fd, Attributes& out)
{
    return ReadAttributes([&](char* list, std::size_t size) { return ::flistxattr(fd, list, size); },
                          [&](const char* name, void* value, std::size_t size) {
                              return ::fgetxattr(fd, name, value, size);
                          },
                          out);
}

const std::string* ValueOf(const Attributes& attributes, const std::string& name)
{
    for (const auto& [key, value] : attributes)
        if (key == name)
            return &value;
    return nullptr;
}

// Security labels are the system's, given to every new file; all else a new file holds
// that the old one lacks came from the folder (a default access control list) and goes.
bool SystemsOwn(const std::string& name) { return name.rfind("security.", 0) == 0; }

// Gives the new file, open as `fd`, what the old file is besides its content: owner,
// group, every extended attribute the user can read (its access control list among
// them), none it lacks, and its mode; then reads them back to check. False where any of
// it cannot be done: a rename would then change the file.
bool CopyWhatTheFileIs(int fd, const std::string& oldPath, const struct stat& old)
{
    const bool sameOwner = old.st_uid == ::geteuid() && old.st_gid == ::getegid();
    if (!sameOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    Attributes wanted, inherited;
    if (!AttributesOfPath(oldPath, wanted) || !AttributesOfFd(fd, inherited))
        return false;
    for (const auto& [name, value] : inherited)
        if (ValueOf(wanted, name) == nullptr && !SystemsOwn(name) && ::fremovexattr(fd, name.c_str()) != 0)
            return false;
    for (const auto& [name, value] : wanted)
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    // After the access control list, whose mask the mode's group bits then set again.
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    Attributes given;
    if (!AttributesOfFd(fd, given))
        return false;
    for (const auto& [name, value] : wanted)
        if (const std::string* now = ValueOf(given, name); now == nullptr || *now != value)
            return false;
    for (const auto& [name, value] : given)
        if (ValueOf(wanted, name) == nullptr && !SystemsOwn(name))
            return false;
    struct stat made {};
    return ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid &&
           (made.st_mode & 07777) == (old.st_mode & 07777);
}

// What a write strips from the file it writes: the setuid bit (and the setgid bit of a
// group-executable file) unless the writer is privileged, and a file capability always.
struct StrippedByAWrite {
    mode_t mode = 0;
    std::string capability; // empty: none
};

constexpr const char* kCapabilityAttribute = "security.capability";

StrippedByAWrite WhatAWriteStrips(int fd)
{
    StrippedByAWrite before;
    struct stat info {};
    if (::fstat(fd, &info) == 0)
        before.mode = info.st_mode & 07777;
    std::array<char, 64> value{}; // the largest capability is 24 bytes
    const ssize_t length = ::fgetxattr(fd, kCapabilityAttribute, value.data(), value.size());
    if (length > 0)
        before.capability.assign(value.data(), static_cast<std::size_t>(length));
    return before;
}

// Gives back what the write stripped, where the user may: the owner the mode's bits,
// root the capability. Others keep what the kernel left.
void GiveBackWhatTheWriteStripped(int fd, const StrippedByAWrite& before)
{
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 07777) != before.mode)
        ::fchmod(fd, before.mode);
    if (!before.capability.empty() && ::fgetxattr(fd, kCapabilityAttribute, nullptr, 0) < 0)
        ::fsetxattr(fd, kCapabilityAttribute, before.capability.data(), before.capability.size(), 0);
}

// How a save writes its file, chosen before anything is written and never changed after
// a failure: a failed replacement must leave the old file as it was.
enum class SaveWay { Refuse, Replace, InPlace };

SaveWay ChooseSaveWay(int folderFd, const SaveTarget& target)
{
    // A file the user may not write is not replaced either.
    if (target.exists && ::faccessat(folderFd, target.name.c_str(), W_OK, AT_EACCESS) != 0)
        return SaveWay::Refuse;
    const bool folderTakesNewFile = ::faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) == 0;
    if (!target.exists)
        return folderTakesNewFile ? SaveWay::Replace : SaveWay::Refuse;
    return folderTakesNewFile && NewFileCanStandIn(target) ? SaveWay::Replace : SaveWay::InPlace;
}

std::string RandomSuffix()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, kTempSuffixLength> random{};
    if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size()))
        random.fill(static_cast<unsigned char>(::getpid()));
    std::string suffix;
    for (unsigned char byte : random)
        suffix += kLetters[byte % (sizeof kLetters - 1)];
    return suffix;
}

// A save's temporary name: hidden, marked as this program's, and carrying the number of
// the file it names (its inode), by which a later save knows a leftover as this program's
// own, not by its name alone: ".solfile.puz.puzzle-solver-1234567-XXXXXX".
constexpr std::string_view kTempMark = ".puzzle-solver-";

std::string TemporaryName(const std::string& target, ino_t file)
{
    return "." + target + std::string(kTempMark) + std::to_string(file) + "-" + RandomSuffix();
}

// The file number a temporary's name carries; 0 for a name that is not one.
ino_t FileNumberInTemporaryName(std::string_view entry, const std::string& target)
{
    const std::size_t prefix = 1 + target.size() + kTempMark.size();
    if (entry.size() < prefix + 2 + kTempSuffixLength || entry.front() != '.' ||
        entry.substr(1, target.size()) != target || entry.substr(1 + target.size(), kTempMark.size()) != kTempMark ||
        entry[entry.size() - kTempSuffixLength - 1] != '-')
        return 0;
    const std::string_view suffix = entry.substr(entry.size() - kTempSuffixLength);
    if (!std::all_of(suffix.begin(), suffix.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
        return 0;
    const std::string_view number = entry.substr(prefix, entry.size() - kTempSuffixLength - 1 - prefix);
    ino_t file = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), file);
    return error == std::errc() && end == number.data() + number.size() ? file : 0;
}

// Whether the named entry is a temporary of this program's that no save holds: a plain
// file of one link, the user's, whose number is the one its name carries, and whose lock
// (every save holds one on its temporary until it is done) can be taken.
bool IsLeftoverTemporary(int folderFd, const char* name, ino_t number)
{
    struct stat info {};
    if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_nlink != 1 || info.st_uid != ::geteuid() || info.st_ino != number)
        return false;
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat opened {};
    const bool leftover = ::fstat(fd, &opened) == 0 && opened.st_ino == number && opened.st_dev == info.st_dev &&
                          ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return leftover;
}

// A save killed while its temporary had a name (its helper killed between naming the new
// file and renaming it, or on a file system without unnamed files) left it beside the
// file: a later save removes it, and nothing else.
void RemoveLeftoverTemporaries(int folderFd, const std::string& target)
{
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR* folder = ::fdopendir(listFd);
    if (folder == nullptr) {
        ::close(listFd);
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(folder)) {
        const ino_t number = FileNumberInTemporaryName(entry->d_name, target);
        if (number != 0 && IsLeftoverTemporary(folderFd, entry->d_name, number))
            leftovers.emplace_back(entry->d_name);
    }
    ::closedir(folder);
    for (const std::string& name : leftovers)
        ::unlinkat(folderFd, name.c_str(), 0);
}

// Gives an unnamed file, open as `fd` and seen through /proc as `self`, a name in the
// folder; false with errno set. Async-signal-safe, for the child below.
bool LinkUnnamed(int fd, const char* self, int folderFd, const char* name)
{
    if (::linkat(AT_FDCWD, self, folderFd, name, AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc; needs a privilege ordinary users lack.
    return errno == ENOENT && ::linkat(fd, "", folderFd, name, AT_EMPTY_PATH) == 0;
}

// Names the unnamed new file `temp` and renames it over `target`, in a child process: a
// kill of this process between naming and renaming would leave the temporary name
// behind; the child finishes both all the same. After fork the child makes only async-signal-safe calls, as POSIX
// requires in a process with threads. Returns 0, or the errno of the step that failed,
// the temporary name then gone again.
int NameAndRenameOver(int fd, const char* self, int folderFd, const char* temp, const char* target)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // A session of its own: a kill of the program's process group (a terminal's
        // Ctrl+C, a desktop ending the program's group) does not reach it.
        ::setsid();
        if (!LinkUnnamed(fd, self, folderFd, temp))
            ::_exit(errno & 0xFF);
        if (::renameat(folderFd, temp, folderFd, target) != 0) {
            const int error = errno;
            ::unlinkat(folderFd, temp, 0);
            ::_exit(error & 0xFF);
        }
        ::_exit(0);
    }
    if (child < 0)
        return errno;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return errno;
    return WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
}

// Opens the file `named` holds (an O_PATH descriptor), for reading or writing (`access`):
// through /proc, which reopens that very file; without /proc, by its name again, never
// following a link nor waiting, kept only if it is still that file.
int OpenTakenFile(int named, int folderFd, const std::string& name, const struct stat& info, int access)
{
    const int fd = ::open(("/proc/self/fd/" + std::to_string(named)).c_str(), access | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    const int byName = ::openat(folderFd, name.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat opened {};
    if (byName >= 0 &&
        (::fstat(byName, &opened) != 0 || opened.st_ino != info.st_ino || opened.st_dev != info.st_dev)) {
        ::close(byName);
        return -1;
    }
    return byName;
}

} // namespace

CFile::~CFile()
{
    Discard();
}

void CFile::Discard()
{
    DiscardReplacement();
    if (m_namedFd >= 0)
        ::close(m_namedFd);
    m_namedFd = -1;
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
    m_inPlaceBytes.clear();
    m_replacesOld = false;
    m_mode = Mode::Closed;
}

// The open file, and a named temporary with it; the folder stays open.
void CFile::DiscardReplacement()
{
    if (m_fd >= 0)
        ::close(m_fd); // an unnamed replacement vanishes with it
    if (!m_tempName.empty())
        ::unlinkat(m_folderFd, m_tempName.c_str(), 0);
    m_fd = -1;
    m_tempName.clear();
}

void CFile::Fail(const std::string& what, const std::string& reason) const
{
    const char* outcome = m_mode == Mode::Replacing ? "; the file under that name was left as it was"
                          : m_mode == Mode::InPlace ? "; the file may hold only part of the solution"
                                                    : "";
    throw CFileException(what + " " + m_name + " failed: " + reason + outcome + ".");
}

BOOL CFile::Open(const char* fileName, UINT openFlags, void*)
{
    Discard();
    m_name = fileName;
    return (openFlags & modeWrite) == 0 ? OpenForReading(fileName) : OpenForWriting(fileName);
}

// Only a regular file the link rules let a save reach is read, and nothing else is
// opened on the way: the name is taken without opening what it names (O_PATH), and only
// what that turned out to be is opened, through that descriptor, so no other file can
// come in between. (Opening a device or a FIFO can do things of its own.)
BOOL CFile::OpenForReading(const char* fileName)
{
    int fd = -1;
    // Another copy's save may rename a new file over the name at any moment: what the name
    // held when it was taken is what is read.
    for (int attempt = 0; attempt < kLooksAtAName && fd < 0; ++attempt) {
        SaveTarget target;
        if (!ResolveTarget(fileName, target) || !target.exists || !S_ISREG(target.info.st_mode))
            return 0;
        const int folderFd = ::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0)
            return 0;
        const int named = ::openat(folderFd, target.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        const bool taken = named >= 0 && ::fstat(named, &info) == 0;
        const bool regular = taken && S_ISREG(info.st_mode) && MayUseFile(info, target.folder);
        if (regular)
            fd = OpenTakenFile(named, folderFd, target.name, info, O_RDONLY);
        if (named >= 0)
            ::close(named);
        ::close(folderFd);
        if (taken && !regular && !S_ISLNK(info.st_mode))
            return 0; // not a file to read; a link that came meanwhile is followed again
    }
    if (fd < 0)
        return 0;
    m_fd = fd;
    m_mode = Mode::Reading;
    return 1;
}

// A save runs in this order: choose how to write, write (Write), then in Close flush the
// new file, give it the name and flush the folder.
BOOL CFile::OpenForWriting(const char* fileName)
{
    // Another copy's save may rename a new file over the name at any moment: the way is
    // chosen from the file the name holds once taken, not from an earlier look at it.
    for (int attempt = 0; attempt < kLooksAtAName; ++attempt) {
        SaveTarget target;
        if (!ResolveTarget(fileName, target) || (target.exists && !S_ISREG(target.info.st_mode)))
            return 0;
        m_folderFd = ::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_folderFd < 0)
            return 0;
        m_target = target.name;
        const Taken taken = target.exists ? TakeTheName(target) : Taken::Yes;
        if (taken == Taken::Yes)
            return OpenTheWay(target);
        Discard();
        if (taken == Taken::Refused)
            return 0;
    }
    return 0;
}

// Holds the file under the name without opening it (O_PATH), and looks at that file.
CFile::Taken CFile::TakeTheName(SaveTarget& target)
{
    // A failure here is a name being replaced as it is looked up, most likely: looked at
    // again, a bounded number of times.
    m_namedFd = ::openat(m_folderFd, m_target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (m_namedFd < 0)
        return Taken::Changed;
    struct stat info {};
    if (::fstat(m_namedFd, &info) != 0)
        return Taken::Refused;
    if (S_ISLNK(info.st_mode) || info.st_nlink == 0)
        return Taken::Changed; // replaced since the look: look again
    if (!S_ISREG(info.st_mode) || !MayUseFile(info, target.folder))
        return Taken::Refused;
    target.info = info;
    return Taken::Yes;
}

BOOL CFile::OpenTheWay(const SaveTarget& target)
{
    bool opened = false;
    const SaveWay way = ChooseSaveWay(m_folderFd, target);
    if (way != SaveWay::Refuse)
        RemoveLeftoverTemporaries(m_folderFd, m_target);
    switch (way) {
    case SaveWay::Replace:
        switch (OpenReplacement(target)) {
        case Opened::Yes: opened = true; break;
        case Opened::CannotKeep: // a new file would lose what this one is
            DiscardReplacement();
            opened = OpenInPlace(target);
            break;
        case Opened::Failed: break;
        }
        break;
    case SaveWay::InPlace: opened = OpenInPlace(target); break;
    case SaveWay::Refuse: break;
    }
    if (!opened)
        Discard();
    return opened ? 1 : 0;
}

// A new file, unnamed until Close, that is what the old file was but for its content.
CFile::Opened CFile::OpenReplacement(const SaveTarget& target)
{
    m_fd = ::openat(m_folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        OpenNamedTemporary(); // this file system has no unnamed files
    if (m_fd < 0)
        return Opened::Failed;
    // Held until the save is done: a later save takes a temporary whose lock it can take
    // for a leftover of a killed one.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    // Tried before a byte is written, to choose between a new file and the old one, and
    // done again after them (CommitReplacement).
    m_oldPath = target.folder + "/" + target.name;
    m_old = target.info;
    m_replacesOld = target.exists;
    if (m_replacesOld && !CopyWhatTheFileIs(m_fd, m_oldPath, m_old))
        return Opened::CannotKeep;
    m_mode = Mode::Replacing;
    return Opened::Yes;
}

// A temporary named from the start, removed on failure: made under a provisional name,
// then, locked, given the name that carries its number. (A kill between the two leaves
// the provisional name, which no save removes.)
void CFile::OpenNamedTemporary()
{
    std::string provisional;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        provisional = TemporaryName(m_target, 0);
        m_fd = ::openat(m_folderFd, provisional.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            return;
    }
    struct stat info {};
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    if (m_fd >= 0 && ::fstat(m_fd, &info) == 0) {
        const std::string numbered = TemporaryName(m_target, info.st_ino);
        // Never over another name; where the file system cannot promise that (EINVAL), a
        // plain rename, since no other file can carry this one's number.
        const bool renamed =
            ::renameat2(m_folderFd, provisional.c_str(), m_folderFd, numbered.c_str(), RENAME_NOREPLACE) == 0 ||
            (errno == EINVAL && ::renameat(m_folderFd, provisional.c_str(), m_folderFd, numbered.c_str()) == 0);
        if (renamed) {
            m_tempName = numbered;
            return;
        }
    }
    if (m_fd >= 0)
        ::unlinkat(m_folderFd, provisional.c_str(), 0);
    DiscardReplacement();
}

// The old file itself, the very one taken: the folder refuses a new file, or a new file
// would not be this one. No O_CREAT, which shared sticky folders refuse
// (fs.protected_regular) for others' files.
bool CFile::OpenInPlace(const SaveTarget& target)
{
    m_fd = OpenTakenFile(m_namedFd, m_folderFd, m_target, target.info, O_WRONLY);
    if (m_fd < 0)
        return false;
    m_mode = Mode::InPlace;
    return true;
}

std::uint64_t CFile::GetLength() const
{
    struct stat info {};
    if (m_mode != Mode::Reading)
        Fail("Finding the length of", "the file is not open for reading");
    if (::fstat(m_fd, &info) != 0)
        Fail("Finding the length of", std::strerror(errno));
    return static_cast<std::uint64_t>(info.st_size);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_mode != Mode::Reading)
        Fail("Reading", "the file is not open for reading");
    auto* bytes = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t got = ::read(m_fd, bytes + done, count - done);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail("Reading", std::strerror(errno));
        }
        done += static_cast<UINT>(got);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (m_mode != Mode::Replacing && m_mode != Mode::InPlace)
        Fail("Writing", "the file is not open for writing");
    const auto* bytes = static_cast<const char*>(buffer);
    if (m_mode == Mode::InPlace) {
        // Kept until Close, which writes the whole file at once.
        m_inPlaceBytes.append(bytes, count);
        return;
    }
    UINT done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_fd, bytes + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            Fail("Writing", put < 0 ? std::strerror(errno) : "nothing could be written");
        done += static_cast<UINT>(put);
    }
}

void CFile::Close()
{
    switch (m_mode) {
    case Mode::Closed:
        return;
    case Mode::Reading: {
        const int fd = m_fd;
        m_fd = -1;
        m_mode = Mode::Closed;
        if (::close(fd) != 0)
            Fail("Closing", std::strerror(errno));
        return;
    }
    case Mode::InPlace:
        WriteInPlace();
        break;
    case Mode::Replacing:
        CommitReplacement();
        break;
    case Mode::Named:
        break;
    }
    const int fd = m_fd;
    m_fd = -1;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    Discard();
    if (!closed)
        Fail("Closing", std::strerror(closeError));
}

// The new file reaches the disk before it takes the name, and the folder after, so that
// a power cut after a reported save keeps the new file. One way for every file system:
// the new file, written unnamed where the file system allows it (so that a kill during
// the write leaves nothing behind), gets a temporary name of its own and is renamed
// over the old one in one step.
void CFile::CommitReplacement()
{
    // The write stripped the setuid bits and a capability the new file was given: given
    // again, and all of it checked again, now that no byte is left to write.
    if (m_replacesOld && !CopyWhatTheFileIs(m_fd, m_oldPath, m_old))
        Fail("Saving", "the new file could not be given all the old one had");
    if (::fsync(m_fd) != 0)
        Fail("Saving", std::strerror(errno));
    if (!m_tempName.empty()) {
        // Named from the start: one rename, which no kill splits; a failure leaves the
        // temporary to Discard.
        if (::renameat(m_folderFd, m_tempName.c_str(), m_folderFd, m_target.c_str()) != 0)
            Fail("Saving", std::strerror(errno));
        m_tempName.clear();
        return FlushFolder();
    }
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    struct stat made {};
    if (::fstat(m_fd, &made) != 0)
        Fail("Saving", std::strerror(errno));
    const ino_t newFile = made.st_ino;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const std::string temp = TemporaryName(m_target, newFile);
        error = NameAndRenameOver(m_fd, self.c_str(), m_folderFd, temp.c_str(), m_target.c_str());
    }
    if (error != 0)
        Fail("Saving", std::strerror(error));
    FlushFolder();
}

// The whole file in one write, under a lock that another copy of the program saving the
// same file waits for: two saves never mix. (A program that is not this one and takes no
// lock is not kept out.) A kill between the write and the cut that
// follows can leave the tail of a longer old file behind the new content; nothing else.
void CFile::WriteInPlace()
{
    LockForWriting();
    const StrippedByAWrite before = WhatAWriteStrips(m_fd);
    std::size_t done = 0;
    while (done < m_inPlaceBytes.size()) {
        const ssize_t put = ::pwrite(m_fd, m_inPlaceBytes.data() + done, m_inPlaceBytes.size() - done,
                                     static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            Fail("Writing", put < 0 ? std::strerror(errno) : "nothing could be written");
        done += static_cast<std::size_t>(put);
    }
    if (::ftruncate(m_fd, static_cast<off_t>(m_inPlaceBytes.size())) != 0)
        Fail("Saving", std::strerror(errno));
    GiveBackWhatTheWriteStripped(m_fd, before);
    // Another copy may have renamed its new file over this one meanwhile: this save then
    // reached no name, and is not reported as done.
    struct stat written {};
    if (::fstat(m_fd, &written) == 0 && written.st_nlink == 0) {
        m_mode = Mode::Named;
        Fail("Saving", "another save replaced the file meanwhile, and holds its own solution");
    }
    // Held for the write and the cut alone: the flush is for a power cut, not for another
    // copy, which would otherwise wait for the disk.
    ::flock(m_fd, LOCK_UN);
    if (::fsync(m_fd) != 0)
        Fail("Saving", std::strerror(errno));
}

// Waits a while for a save of another copy, never for ever: a lock held longer than any
// save takes is someone else's business, and the save fails with the old file unchanged.
void CFile::LockForWriting()
{
    constexpr int kAttempts = 200;
    constexpr useconds_t kPauseUs = 10000; // two seconds in all
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return; // a file system without locks: written all the same
        ::usleep(kPauseUs);
    }
    m_mode = Mode::Named; // nothing written yet
    Fail("Saving", "another program kept the file locked; the file was left as it was");
}

void CFile::FlushFolder()
{
    m_mode = Mode::Named; // the new file has the name now, whatever follows
    if (::fsync(m_folderFd) != 0)
        Fail("Saving", std::strerror(errno));
}
