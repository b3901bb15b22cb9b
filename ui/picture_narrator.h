// SPDX-License-Identifier: MIT
// The words for the window's picture, made from what the window shows (its boards and its
// texts, read off it) and from what runs; the solution itself is looked at only to name a
// board the window passed over. The handlers keep no account of what is shown.
#pragma once

#include "board_search.h"
#include "picture_words.h"
#include "shown_picture.h"

#include <cstdint>
#include <string>

class PictureNarrator : public PictureWords {
public:
    // `running` is the window's: whether a search or a replay runs on its timer.
    PictureNarrator(CWnd& window, const CBoardSearch& search, const std::int32_t& running)
        : m_window(window), m_search(search), m_running(running)
    {
    }

    std::string Name() const override;
    std::string Whole() const override;
    std::string News(const CRect& drawn) override;
    // Where a run stopped, as the window shows it: "at 120 positions." or "at step 15 of
    // 116: the tall block moves up."; empty where it shows neither.
    std::string Where() const;

private:
    ShownPicture Read() const { return ReadPicture(m_window); }
    std::string SearchStepWords(const ShownPicture& now) const;
    std::string SolutionStepWords(const ShownPicture& now, bool written, bool drawn) const;
    // The move that made the solution's board `step`, if the window shows that board.
    std::string MadeBy(const ShownBoard& shown, int step) const;
    std::string StepHead(const ShownPicture& now) const;

    CWnd& m_window;
    const CBoardSearch& m_search;
    const std::int32_t& m_running;
    ShownPicture m_told; // the picture as it was at the end of the last handler told
};
