// SPDX-License-Identifier: MIT
// The solution file: the path's Boards, start first, 20 bytes each, nothing else.
#include "board_search.h"

#include "file.h"
#include "solution_file_texts.h"
#include "window_geometry.h"

namespace {

constexpr const char* kFileName = "solfile.puz";
constexpr std::uint64_t kMaxFileBytes = sizeof(Board) * kPathCapacity; // 4000

} // namespace

std::int32_t CBoardSearch::SaveSolution(CDC* dc)
{
    if (m_bDone == 0)
        return -1;
    CFile file;
    if (!file.Open(kFileName, CFile::modeCreate | CFile::modeWrite)) {
        dc->TextOut(kFileLineX, kFileLineY, kTextFileNotOpened);
        return -1;
    }
    for (std::int32_t k = 0; k <= m_nPathSteps; ++k)
        file.Write(m_path[static_cast<std::size_t>(k)].data(), sizeof(Board));
    file.Close(); // only here is the save whole: a new file takes the name, or one written in place is cut to length
    return 1;
}

std::int32_t CBoardSearch::LoadSolution(CDC* dc)
{
    if (m_bDone != 0) {
        dc->TextOut(kFileLineX, kFileLineY, kTextSolvedByProgram);
        return m_nPathSteps;
    }
    CFile file;
    const bool opened = file.Open(kFileName, CFile::modeRead);
    const std::uint64_t length = opened ? file.GetLength() : 0;
    // More than a path's 200 Boards was not written by this program: refused unread.
    if (!opened || length > kMaxFileBytes) {
        dc->TextOut(kFileLineX, kFileLineY, kTextFileNotRead);
        return -1;
    }
    // Counted from what the read delivered: a file that shrank since its length was
    // taken yields only the Boards really read.
    const UINT bytesRead = file.Read(m_path.data(), static_cast<UINT>(length));
    m_nPathSteps = static_cast<std::int32_t>(bytesRead / sizeof(Board)) - 1;
    CString text;
    text.Format(kFormatUploadedLength, m_nPathSteps);
    dc->TextOut(kResultX, kResultY, text);
    m_bDone = 1;
    file.Close();
    return m_nPathSteps;
}
