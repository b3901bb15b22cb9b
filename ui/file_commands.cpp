// SPDX-License-Identifier: MIT
// File > Save and File > Open: the solution path to and from "solfile.puz".
#include "solver_frame.h"

#include "status_texts.h"

void CSolverFrame::OnFileOpen()
{
    CClientDC dc(this);
    m_nSolutionSteps = m_search.LoadSolution(&dc);
    if (m_nSolutionSteps >= 1) {
        ReportStatus(dc, kTextFileRetrieved);
        m_nShownStep = -1; // the replay starts again from the start position
    } else {
        ReportStatus(dc, kTextFileNotRetrieved);
    }
}

void CSolverFrame::OnFileSave()
{
    CClientDC dc(this);
    const bool saved = m_search.SaveSolution(&dc) >= 1;
    ReportStatus(dc, saved ? kTextFileSaved : kTextFileNotSaved);
}
