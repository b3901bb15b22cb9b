// SPDX-License-Identifier: MIT
// Running the search and the replay: Start, Stop, Step, Show Solution, Reset, the
// mouse buttons, the timer tick, and the halt on any use of the menu.
#include "solver_frame.h"

#include "position_words.h"
#include "resource.h"
#include "status_texts.h"

#include <string>

namespace {

CString Formatted(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

} // namespace

void CSolverFrame::SearchStep(CDC& dc)
{
    m_nExpanded = m_search.Step(&dc);
    DescribePicture(kPictureSearchStep, m_nExpanded);
    dc.TextOut(kCounterX, kCounterY, Formatted(kFormatExpanded, m_nExpanded));
    if (m_search.IsDone())
        FinishSearch(dc);
}

void CSolverFrame::FinishSearch(CDC& dc)
{
    KillTimer(ID_TIMER_SEARCH);
    m_bTimerActive = 0;
    dc.TextOut(kStatusX, kStatusY, kTextSolved);
    m_nSolutionSteps = m_search.GetPathSteps();
    dc.TextOut(kResultX, kResultY, Formatted(kFormatSteps, m_nSolutionSteps));
}

void CSolverFrame::ShowStepWithNumber(CDC& dc, const char* format)
{
    if (m_search.ShowPathStep(m_nShownStep, &dc) >= 0)
        DescribePicture(kPictureSolutionStep, m_nShownStep, m_nSolutionSteps);
    dc.TextOut(kStepNumberX, kStepNumberY, Formatted(format, m_nShownStep));
}

// A step through the solution by hand: the board and its number drawn, and a screen
// reader told the step and its move (from the board shown before; the start position
// where there is no single move, as after the wrap from the last board).
void CSolverFrame::StepByHand(CDC& dc, std::int32_t to)
{
    const std::int32_t from = m_nShownStep;
    m_nShownStep = to;
    ShowStepWithNumber(dc, kFormatStepNumber);
    std::string move = from >= 0 ? MoveInWords(m_search.PathBoard(from), m_search.PathBoard(to)) : std::string();
    if (move.empty())
        move = to == 0 ? kWordsStartPosition : "";
    CString words;
    words.Format(kAnnouncementStep, to, m_nSolutionSteps, move.c_str());
    Announce(words.str());
}

// A button or an arrow key stops the run and writes nothing: a screen reader is told
// where it stopped (the last step a replay showed; a replay tick counts on past it).
void CSolverFrame::PauseByHand()
{
    StopModeTimer();
    CString words;
    if (m_search.IsDone())
        words.Format(kAnnouncementReplayPaused, m_nShownStep > 0 ? m_nShownStep - 1 : 0);
    else
        words.Format(kAnnouncementSearchPaused, m_nExpanded);
    Announce(words.str());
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
        dc.TextOut(kStatusX, kStatusY, kTextSolving);
    } else {
        SetTimer(ID_TIMER_REPLAY, static_cast<UINT>(m_nReplayInterval), nullptr);
        m_bTimerActive = 1;
        dc.TextOut(kStatusX, kStatusY, kTextShowingSolution);
    }
}

void CSolverFrame::OnFileShowsolution() { OnFileStart(); }

void CSolverFrame::OnFileStop()
{
    CClientDC dc(this);
    StopModeTimer();
    dc.TextOut(kStatusX, kStatusY, m_search.IsDone() ? kTextDisplayStopped : kTextSearchStopped);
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
        WritePaintText(dc);
        m_nShownStep = 0;
        return;
    }
    if (m_nShownStep < 0)
        m_nShownStep = 0;
    ShowStepWithNumber(dc, kFormatStepNumberReplay);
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

void CSolverFrame::OnFileReset()
{
    m_search.Reset();
    SetInitialFields();
    KillTimer(ID_TIMER_SEARCH);
    KillTimer(ID_TIMER_REPLAY);
}
