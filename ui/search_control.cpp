// SPDX-License-Identifier: MIT
// Running the search and the replay: Start, Stop, Step, Show Solution, Reset, the
// mouse buttons and the keys of the picture, the timer tick, and the halt on any use of
// the menu.
#include "solver_frame.h"

#include "resource.h"
#include "status_texts.h"

#include <algorithm>

namespace {

CString Formatted(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

constexpr std::int32_t kPageSteps = 10;

} // namespace

void CSolverFrame::SearchStep(CDC& dc)
{
    m_nExpanded = m_search.Step(&dc);
    dc.TextOut(kCounterX, kCounterY, Formatted(kFormatExpanded, m_nExpanded));
    if (m_search.IsDone())
        FinishSearch(dc);
}

void CSolverFrame::FinishSearch(CDC& dc)
{
    KillTimer(ID_TIMER_SEARCH);
    m_bTimerActive = 0;
    ReportStatus(dc, kTextSolved);
    m_nSolutionSteps = m_search.GetPathSteps();
    dc.TextOut(kResultX, kResultY, Formatted(kFormatSteps, m_nSolutionSteps));
}

// A status text that reports a change is spoken too. A repaint's is not news, nor a
// Stop's when nothing ran.
void CSolverFrame::ReportStatus(CDC& dc, const char* text)
{
    dc.TextOut(kStatusX, kStatusY, text);
    Announce(text);
}

void CSolverFrame::ShowStepWithNumber(CDC& dc, const char* format)
{
    m_search.ShowPathStep(m_nShownStep, &dc);
    dc.TextOut(kStepNumberX, kStepNumberY, Formatted(format, m_nShownStep));
}

// A board of the solution shown by hand, with its number: a screen reader is told the
// step and its move from what the window then shows.
void CSolverFrame::StepByHand(CDC& dc, std::int32_t to)
{
    m_nShownStep = to;
    ShowStepWithNumber(dc, kFormatStepNumber);
}

void CSolverFrame::AnnounceStop(const char* what)
{
    Announce(what);
    Announce(m_pictureWords.Where());
}

// A button or a key stops the run and writes nothing: a screen reader is told.
void CSolverFrame::PauseByHand()
{
    StopModeTimer();
    AnnounceStop(m_search.IsDone() ? kAnnouncementReplayPaused : kAnnouncementSearchPaused);
}

void CSolverFrame::StopModeTimer()
{
    KillTimer(m_search.IsDone() ? ID_TIMER_REPLAY : ID_TIMER_SEARCH);
    m_bTimerActive = 0;
}

void CSolverFrame::OnFileStart()
{
    if (m_bTimerActive)
        return;
    CClientDC dc(this);
    if (!m_search.IsDone()) {
        SetTimer(ID_TIMER_SEARCH, static_cast<UINT>(m_nSearchInterval), nullptr);
        m_bTimerActive = 1;
        ReportStatus(dc, kTextSolving);
    } else {
        SetTimer(ID_TIMER_REPLAY, static_cast<UINT>(m_nReplayInterval), nullptr);
        m_bTimerActive = 1;
        ReportStatus(dc, kTextShowingSolution);
    }
}

void CSolverFrame::OnFileShowsolution() { OnFileStart(); }

void CSolverFrame::OnFileStop()
{
    CClientDC dc(this);
    const bool wasRunning = m_bTimerActive != 0;
    StopModeTimer();
    const char* text = m_search.IsDone() ? kTextDisplayStopped : kTextSearchStopped;
    dc.TextOut(kStatusX, kStatusY, text);
    if (wasRunning)
        AnnounceStop(text);
}

void CSolverFrame::OnMenuSelect(UINT, UINT, HMENU) { OnFileStop(); }

void CSolverFrame::OnFileStep()
{
    CClientDC dc(this);
    if (!m_search.IsDone()) {
        SearchStep(dc);
        return;
    }
    // After the last board the cursor wraps to board 0.
    StepByHand(dc, m_nShownStep < m_nSolutionSteps ? m_nShownStep + 1 : 0);
}

void CSolverFrame::OnTimer(UINT_PTR)
{
    CClientDC dc(this);
    if (!m_search.IsDone()) {
        SearchStep(dc);
        return;
    }
    if (m_nShownStep > m_nSolutionSteps) {
        // The tick after the last board ends the replay; that board stays on the window.
        KillTimer(ID_TIMER_REPLAY);
        m_bTimerActive = 0;
        AnnounceStop(kAnnouncementReplayEnded);
        Announce(WritePaintText(dc));
        m_nShownStep = 0;
        return;
    }
    if (m_nShownStep < 0)
        m_nShownStep = 0;
    ShowStepWithNumber(dc, kFormatStepNumberReplay);
    // Spoken about once a second: every board would queue up far behind the replay.
    const std::int32_t boardsASecond = std::max(1, 1000 / std::max(1, m_nReplayInterval));
    if (m_nShownStep > 0 && m_nShownStep % boardsASecond == 0)
        Announce(Formatted(kAnnouncementReplayProgress, m_nShownStep).str());
    ++m_nShownStep;
}

void CSolverFrame::OnLButtonDown(UINT, CPoint)
{
    if (m_bTimerActive) {
        PauseByHand();
        return;
    }
    if (!m_search.IsDone()) {
        SetTimer(ID_TIMER_SEARCH, static_cast<UINT>(m_nSearchInterval), nullptr);
        m_bTimerActive = 1;
        Announce(kAnnouncementSearchRunning);
        return;
    }
    // One board back, never below board 0.
    CClientDC dc(this);
    StepByHand(dc, m_nShownStep > 0 ? m_nShownStep - 1 : 0);
}

void CSolverFrame::OnRButtonDown(UINT, CPoint)
{
    if (m_bTimerActive) {
        PauseByHand();
        return;
    }
    OnFileStep();
}

// Home and End show the first and the last board of the solution; Page Up and Page Down
// move the cursor ten boards as ten left or right buttons would (Page Down wraps after
// the last board as Step does), showing only the board they end on. Space has the boards
// shown read out. While a run goes every key stops it, as the buttons do, and so does
// Escape, which otherwise does nothing; in search mode there is no solution to move
// through.
void CSolverFrame::OnKeyDown(UINT key, UINT, UINT)
{
    if (m_bTimerActive) {
        PauseByHand();
        return;
    }
    if (key == VK_SPACE) {
        Announce(m_pictureWords.Whole());
        return;
    }
    if (!m_search.IsDone())
        return;
    std::int32_t to = m_nShownStep;
    switch (key) {
    case VK_HOME: to = 0; break;
    case VK_END: to = m_nSolutionSteps; break;
    case VK_PRIOR: to = std::max(0, to - kPageSteps); break;
    case VK_NEXT:
        for (std::int32_t i = 0; i < kPageSteps; ++i)
            to = to < m_nSolutionSteps ? to + 1 : 0;
        break;
    default: return;
    }
    CClientDC dc(this);
    StepByHand(dc, to);
}

void CSolverFrame::OnFileReset()
{
    m_search.Reset();
    SetInitialFields();
    KillTimer(ID_TIMER_SEARCH);
    KillTimer(ID_TIMER_REPLAY);
    Announce(kAnnouncementReset);
}
