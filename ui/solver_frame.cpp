// SPDX-License-Identifier: MIT
// The main window: creation, command table, menu item states and repaint.
#include "solver_frame.h"

#include "main_frame_menu.h"
#include "resource.h"
#include "solution_file_texts.h"
#include "status_texts.h"

CSolverFrame::CSolverFrame()
{
    Create(nullptr, "Puzzle Solver", WS_OVERLAPPEDWINDOW, CRect(20, 30, 640, 480), nullptr, MainFrameMenu());
    CenterWindow();
    SetInitialFields();
    DescribeClientArea();
    PrepareTexts();
}

// Every text the window writes, laid out before the first handler runs: writing one
// then allocates nothing, so a status text still shows when memory has run out. The
// numbers of the formats are digits, each laid out already, and a minus sign.
void CSolverFrame::PrepareTexts()
{
    for (const char* text : {kTextContinueSolving, kTextChooseShowSolution, kTextSolving, kTextShowingSolution,
                             kTextSearchStopped, kTextDisplayStopped, kTextSolved, kTextFileSaved, kTextFileNotSaved,
                             kTextFileRetrieved, kTextFileNotRetrieved, kTextFileNotOpened, kTextSolvedByProgram,
                             kTextFileNotRead})
        PrepareText(text);
    for (const char* format :
         {kFormatSteps, kFormatExpanded, kFormatStepNumberReplay, kFormatStepNumber, kFormatUploadedLength}) {
        for (int sample : {0, -1}) {
            CString text;
            text.Format(format, sample);
            PrepareText(text.str());
        }
    }
}

// For a screen reader: results are spoken as they come, counts are read when asked. The
// status line is spoken where it reports a change (its handlers say so), not when a
// repaint writes it again.
void CSolverFrame::DescribeClientArea()
{
    DescribeTextPlace(kStatusX, kStatusY, kPlaceStatus, false);
    DescribeTextPlace(kResultX, kResultY, kPlaceResult, true);
    DescribeTextPlace(kFileLineX, kFileLineY, kPlaceFileLine, true);
    DescribeTextPlace(kCounterX, kCounterY, kPlaceCounter, false);
    DescribeTextPlace(kStepNumberX, kStepNumberY, kPlaceStepNumber, false);
    DescribePicture(&m_pictureWords);
    DescribePictureHelp(kPictureHelp);
}

void CSolverFrame::SetInitialFields()
{
    m_nSolutionSteps = 0;
    m_nExpanded = 0;
    m_nShownStep = -1;
    m_bTimerActive = 0;
    m_nSearchInterval = 1;
    m_nReplayInterval = 200;
}

const MessageMap& CSolverFrame::GetMessageMap() const
{
    static const MessageMap map{
        &CFrameWnd::GetMessageMap(),
        {
            on::MenuSelect(&CSolverFrame::OnMenuSelect),
            on::Paint(&CSolverFrame::OnPaint),
            on::Command(ID_FILE_STOP, &CSolverFrame::OnFileStop),
            on::Command(ID_FILE_START, &CSolverFrame::OnFileStart),
            on::Command(ID_FILE_STEP, &CSolverFrame::OnFileStep),
            on::Command(ID_FILE_SAVE, &CSolverFrame::OnFileSave),
            on::Command(ID_FILE_OPEN, &CSolverFrame::OnFileOpen),
            on::Command(ID_FILE_RESET, &CSolverFrame::OnFileReset),
            on::Command(ID_FILE_SHOWSOLUTION, &CSolverFrame::OnFileShowsolution),
            on::UpdateCommandUI(ID_FILE_SHOWSOLUTION, &CSolverFrame::OnUpdateFileShowsolution),
            on::UpdateCommandUI(ID_FILE_SAVE, &CSolverFrame::OnUpdateFileSave),
            on::LButtonDown(&CSolverFrame::OnLButtonDown),
            on::RButtonDown(&CSolverFrame::OnRButtonDown),
            on::KeyDown(&CSolverFrame::OnKeyDown),
            on::Timer(&CSolverFrame::OnTimer),
        }};
    return map;
}

void CSolverFrame::OnPaint()
{
    CPaintDC dc(this);
    WritePaintText(dc);
}

const char* CSolverFrame::WritePaintText(CDC& dc)
{
    const char* text = m_search.IsDone() ? kTextChooseShowSolution : kTextContinueSolving;
    dc.TextOut(kStatusX, kStatusY, text);
    return text;
}

void CSolverFrame::OnUpdateFileShowsolution(CCmdUI* cmdUI) { cmdUI->Enable(m_search.IsDone()); }

void CSolverFrame::OnUpdateFileSave(CCmdUI* cmdUI) { cmdUI->Enable(m_search.IsDone()); }
