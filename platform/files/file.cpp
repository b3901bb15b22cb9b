// SPDX-License-Identifier: MIT
// Files on POSIX calls: reads that never wait, and saves that replace a file only the way
// it can be replaced unchanged.
#include "file.h"

#include "exceptions.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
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

// The kernel's rule for shared folders (fs.protected_symlinks), applied whether or not it
// is switched on: in a sticky world-writable folder, a link is followed only when it
// belongs to the user or to the folder's owner.
bool MayFollowLink(const struct stat& link, const std::string& folder)
{
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0)
        return false;
    const bool shared = (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folderInfo.st_uid;
}

// Follows links from `path` to the file a plain open would write. False where a link
// may not be followed or there are too many.
bool ResolveSaveTarget(const std::string& path, SaveTarget& target)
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
        if (!S_ISLNK(info.st_mode)) {
            target = {FolderOf(current), NameOf(current), true, info};
            return true;
        }
        const std::string folder = FolderOf(current);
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

// A new file can stand in for the old one only if nobody could tell them apart: one
// link, owner and group the user can give the new file, and nothing carried beside the
// content and the mode (an access control list or any other extended attribute) that a
// new file would lose. Attributes the user cannot see (trusted.* for all but root) are
// beyond this test.
bool NewFileCanStandIn(const SaveTarget& old)
{
    if (old.info.st_nlink != 1)
        return false;
    const std::string path = old.folder + "/" + old.name;
    const ssize_t attributes = ::llistxattr(path.c_str(), nullptr, 0);
    if (attributes != 0 && !(attributes < 0 && (errno == ENOTSUP || errno == ENOSYS)))
        return false;
    if (::geteuid() == 0)
        return true;
    return old.info.st_uid == ::geteuid() && InGroup(old.info.st_gid);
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

} // namespace

CFile::~CFile()
{
    Discard();
}

void CFile::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd); // an unnamed replacement vanishes with it
    if (!m_tempName.empty())
        ::unlinkat(m_folderFd, m_tempName.c_str(), 0);
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_fd = m_folderFd = -1;
    m_tempName.clear();
    m_mode = Mode::Closed;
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
    m_bytesWritten = 0;
    return (openFlags & modeWrite) == 0 ? OpenForReading(fileName) : OpenForWriting(fileName);
}

BOOL CFile::OpenForReading(const char* fileName)
{
    // Non-blocking, so that a FIFO does not wait for a writer; then only a regular file
    // is accepted.
    const int fd = ::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return 0;
    }
    m_fd = fd;
    m_mode = Mode::Reading;
    return 1;
}

// A save runs in this order: choose how to write, write (Write), then in Close flush the
// new file, give it the name and flush the folder.
BOOL CFile::OpenForWriting(const char* fileName)
{
    SaveTarget target;
    if (!ResolveSaveTarget(fileName, target) || (target.exists && !S_ISREG(target.info.st_mode)))
        return 0;
    m_folderFd = ::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0)
        return 0;
    m_target = target.name;
    bool opened = false;
    switch (ChooseSaveWay(m_folderFd, target)) {
    case SaveWay::Replace: opened = OpenReplacement(target); break;
    case SaveWay::InPlace: opened = OpenInPlace(target); break;
    case SaveWay::Refuse: break;
    }
    if (!opened)
        Discard();
    return opened ? 1 : 0;
}

// A new file, unnamed until Close, with the old file's owner, group and mode.
bool CFile::OpenReplacement(const SaveTarget& target)
{
    m_fd = ::openat(m_folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // This file system has no unnamed files: a named temporary, removed on failure.
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_tempName = m_target + "." + RandomSuffix();
            m_fd = ::openat(m_folderFd, m_tempName.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (m_fd < 0)
                m_tempName.clear();
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
    }
    if (m_fd < 0)
        return false;
    if (target.exists) {
        const struct stat& old = target.info;
        const bool sameOwner = old.st_uid == ::geteuid() && old.st_gid == ::getegid();
        if ((!sameOwner && ::fchown(m_fd, old.st_uid, old.st_gid) != 0) || ::fchmod(m_fd, old.st_mode & 07777) != 0)
            return false;
    }
    m_mode = Mode::Replacing;
    return true;
}

// The old file itself: the folder refuses a new file, or a new file would not be this
// one. No O_CREAT, which shared sticky folders refuse (fs.protected_regular) for others'
// files.
bool CFile::OpenInPlace(const SaveTarget& target)
{
    m_fd = ::openat(m_folderFd, m_target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat opened {};
    if (m_fd < 0 || ::fstat(m_fd, &opened) != 0 || opened.st_ino != target.info.st_ino ||
        opened.st_dev != target.info.st_dev)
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
    UINT done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_fd, bytes + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            Fail("Writing", put < 0 ? std::strerror(errno) : "nothing could be written");
        done += static_cast<UINT>(put);
    }
    m_bytesWritten += count;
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
        if (::ftruncate(m_fd, static_cast<off_t>(m_bytesWritten)) != 0)
            Fail("Saving", std::strerror(errno));
        if (::fsync(m_fd) != 0)
            Fail("Saving", std::strerror(errno));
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
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const std::string temp = m_target + "." + RandomSuffix();
        error = NameAndRenameOver(m_fd, self.c_str(), m_folderFd, temp.c_str(), m_target.c_str());
    }
    if (error != 0)
        Fail("Saving", std::strerror(error));
    FlushFolder();
}

void CFile::FlushFolder()
{
    m_mode = Mode::Named; // the new file has the name now, whatever follows
    if (::fsync(m_folderFd) != 0)
        Fail("Saving", std::strerror(errno));
}
