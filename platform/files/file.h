// SPDX-License-Identifier: MIT
// Files. Open reports failure by its result; Read, Write, GetLength and Close raise
// CFileException, which the message dispatch reports to the user.
#pragma once

#include "gdi.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>

struct SaveTarget;

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,
    };

    CFile() = default;
    // Closes a file still open. A replacement that was not closed is discarded, leaving
    // whatever stood under the name before untouched.
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Reading opens an existing regular file only, and never waits: a pipe or device
    // under the name counts as a file that cannot be opened, and is not opened at all.
    // Links are followed as for writing (below), and a file of more than one link in a
    // shared sticky folder is neither read nor written.
    // Writing replaces the file whole where the replacement can take the old file's
    // place unchanged: it is given the old file's owner, group, mode and every extended
    // attribute the user can read (an access control list among them), again after its
    // bytes (a write strips setuid bits and file capabilities), and gets the name only
    // when Close succeeds. Otherwise (another link to the file, an owner or an
    // attribute that cannot be given), when the user may write the file itself, it is
    // written in place, whole, in Close. Nothing but that file and the save's own
    // temporary is ever touched. A symbolic link is followed to its target, except one
    // that another user planted in a shared sticky folder.
    BOOL Open(const char* fileName, UINT openFlags, void* error = nullptr);
    std::uint64_t GetLength() const;
    // Reads until `count` bytes or the end of the file; returns the bytes read.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // A replacement is flushed to disk, named, and its folder flushed; a file written in
    // place gets all that was written in one write under a lock, is cut to it and
    // flushed.
    void Close();

private:
    enum class Mode { Closed, Reading, InPlace, Replacing, Named };

    BOOL OpenForReading(const char* fileName);
    enum class Opened { Yes, Failed, CannotKeep };
    enum class Taken { Yes, Changed, Refused };

    BOOL OpenForWriting(const char* fileName);
    Taken TakeTheName(SaveTarget& target);
    BOOL OpenTheWay(const SaveTarget& target);
    Opened OpenReplacement(const SaveTarget& target);
    void OpenNamedTemporary();
    bool OpenInPlace(const SaveTarget& target);
    void CommitReplacement();
    void WriteInPlace();
    void LockForWriting();
    void FlushFolder();
    void DiscardReplacement();
    void Discard();
    [[noreturn]] void Fail(const std::string& what, const std::string& reason) const;

    std::string m_name;      // as the user gave it, for messages
    Mode m_mode = Mode::Closed;
    int m_fd = -1;
    int m_folderFd = -1;     // the folder of the file being replaced
    int m_namedFd = -1;      // that file, held without being opened (O_PATH)
    std::string m_target;    // that file's name in its folder
    std::string m_tempName;  // a named temporary, where the folder has no unnamed files
    std::string m_inPlaceBytes; // what Close writes into a file saved in place
    // The file a replacement stands in for, whose owner, mode and attributes it is given
    // again after its bytes (a write strips the setuid bits and file capabilities).
    bool m_replacesOld = false;
    std::string m_oldPath;
    struct stat m_old {};
};
