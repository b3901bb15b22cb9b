// SPDX-License-Identifier: MIT
#include "picture_narrator.h"

#include "position_words.h"
#include "status_texts.h"

namespace {

bool Overlaps(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A board drawn covers its place whole; a text written over a corner of it is no board.
bool Covers(const CRect& drawn, const CRect& place)
{
    return drawn.left <= place.left && drawn.top <= place.top && place.right <= drawn.right &&
           place.bottom <= drawn.bottom;
}

// The first pixel of the text written at (x, y): a handler that drew it wrote a text there.
CRect TextStart(int x, int y) { return {x, y, x + 1, y + 1}; }

std::string Positions(int count) { return std::to_string(count) + (count == 1 ? " position" : " positions"); }

std::string OfSteps(const ShownPicture& picture)
{
    return picture.steps ? " of " + std::to_string(*picture.steps) : std::string();
}

} // namespace

// No count and no step number: a name that changes is spoken again (Orca 48 speaks it with
// the picture's description each time), and the step's own words have them already.
std::string PictureNarrator::Name() const
{
    const ShownPicture now = Read();
    if (!now.AnyBoard())
        return kPictureBlank;
    const char* state = m_running ? kStateRunning : kStateStopped;
    if (!m_search.IsDone())
        return m_search.TakenUp() < 0 ? std::string(kNameSearchNotStarted) : std::string("Search ") + state;
    return std::string("Solution") + (now.steps ? " of " + std::to_string(*now.steps) + " steps" : "") + ", replay " +
           state;
}

std::string PictureNarrator::Whole() const
{
    const ShownPicture now = Read();
    if (now.solution.drawn && (m_search.IsDone() || !now.takenUp.drawn))
        return StepHead(now) + ": " + BoardInWords(now.solution.cells);
    if (now.takenUp.drawn)
        return kWholeTakenUp + BoardInWords(now.takenUp.cells);
    return std::string(kPictureBlank) + ".";
}

std::string PictureNarrator::News(const CRect& drawn)
{
    const ShownPicture now = Read();
    std::string words;
    if (Covers(drawn, kTakenUpPlace.Area()) && now.takenUp.drawn)
        words = SearchStepWords(now);
    const bool written = Overlaps(drawn, TextStart(kStepNumberX, kStepNumberY));
    const bool boardDrawn = Covers(drawn, kSolutionPlace.Area());
    if (written || boardDrawn) {
        if (!words.empty())
            words += ' ';
        words += SolutionStepWords(now, written, boardDrawn);
    }
    m_told = now;
    return words;
}

std::string PictureNarrator::Where() const
{
    const ShownPicture now = Read();
    if (!m_search.IsDone())
        return now.positions ? "at " + Positions(*now.positions) + "." : std::string();
    if (!now.solution.drawn || !now.step)
        return {};
    const std::string at = "at step " + std::to_string(*now.step) + OfSteps(now);
    if (!IsPuzzlePosition(now.solution.cells))
        return at + ": " + kWordsNotAPosition + ".";
    const std::string move = MadeBy(now.solution, *now.step);
    return move.empty() ? at + "." : at + ": " + move + ".";
}

// "Num = 2: the 1 by 1 block in row 4, column 5 moves up, 4 new positions.": the count
// as shown, the move from the board above to the large one, and the new positions the
// step gave (drawn below, among boards of earlier steps: counted by the search).
std::string PictureNarrator::SearchStepWords(const ShownPicture& now) const
{
    std::string move;
    if (!IsPuzzlePosition(now.takenUp.cells))
        move = kWordsNotAPosition;
    else if (now.takenUp.cells == kStartLayout)
        move = kWordsStartPosition;
    else if (now.before.drawn)
        move = MoveInWords(now.before.cells, now.takenUp.cells);
    if (move.empty())
        move = kWordsNoSingleMove;
    int created = 0;
    if (m_search.TakenUp() >= 0)
        for (const BoardNode* child : m_search.Node(m_search.TakenUp())->children)
            created += child != nullptr ? 1 : 0;
    std::string words = now.positions ? "Num = " + std::to_string(*now.positions) + ": " : std::string();
    return words + move + ", " + std::to_string(created) + (created == 1 ? " new position." : " new positions.");
}

// "Step 17 of 116: the tall block moves up.": the step number as shown, and the move from
// the board told before where that is one move; a board between them that the window
// passed over (a replay's cursor names the board to come, so Right after a pause skips
// one) is named with its move first.
std::string PictureNarrator::SolutionStepWords(const ShownPicture& now, bool written, bool drawn) const
{
    const std::string head = StepHead(now);
    if (!drawn || !now.solution.drawn)
        return head + ": " + kWordsNoBoard;
    if (!IsPuzzlePosition(now.solution.cells))
        return head + ": " + kWordsNotAPosition + ".";
    if (m_told.solution.drawn) {
        const std::string move = MoveInWords(m_told.solution.cells, now.solution.cells);
        if (!move.empty())
            return head + ": " + move + ".";
    }
    const int step = written && now.step ? *now.step : -1;
    const int last = m_search.GetPathSteps();
    if (step >= 2 && step <= last && m_told.solution.drawn && m_told.solution.cells == m_search.PathBoard(step - 2) &&
        now.solution.cells == m_search.PathBoard(step)) {
        return "Step " + std::to_string(step - 1) + kWordsPassedOver +
               MoveInWords(m_search.PathBoard(step - 2), m_search.PathBoard(step - 1)) + ". " + head + ": " +
               MoveInWords(m_search.PathBoard(step - 1), now.solution.cells) + ".";
    }
    std::string move = MadeBy(now.solution, step);
    return head + ": " + (move.empty() ? kWordsNoSingleMove : move) + ".";
}

std::string PictureNarrator::MadeBy(const ShownBoard& shown, int step) const
{
    if (!IsPuzzlePosition(shown.cells))
        return {};
    if (shown.cells == kStartLayout)
        return kWordsStartPosition;
    if (step >= 1 && step <= m_search.GetPathSteps() && m_search.PathBoard(step) == shown.cells)
        return MoveInWords(m_search.PathBoard(step - 1), shown.cells);
    return {};
}

std::string PictureNarrator::StepHead(const ShownPicture& now) const
{
    return now.step ? "Step " + std::to_string(*now.step) + OfSteps(now) : std::string(kWordsSolutionBoard);
}
