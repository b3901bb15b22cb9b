// SPDX-License-Identifier: MIT
// Engine lifecycle, the search step, the end test and the solution path.
#include "board_search.h"

#include "board_colours.h"
#include "window_geometry.h"

#include <algorithm>

// Brushes are made in kBrushColours order, which is the order DrawBoard's kBrushForCode indexes
// them in.
CBoardSearch::CBoardSearch()
{
    MakeRoot();
    for (std::size_t i = 0; i < m_brushes.size(); ++i)
        m_brushes[i].CreateSolidBrush(kBrushColours[i]);
}

// Frees the nodes first, then deletes the brushes in the reverse of their creation order.
CBoardSearch::~CBoardSearch()
{
    FreeNodes();
    for (auto brush = m_brushes.rbegin(); brush != m_brushes.rend(); ++brush)
        brush->DeleteObject();
}

// Resets the counters and stores the start as node 0: it is the only sorted entry and has its key,
// so FindBoard finds it and no move can store it again.
void CBoardSearch::MakeRoot()
{
    m_nHead = 0;
    m_nLast = 0;
    m_nTakenUp = -1;
    m_bDone = 0;
    auto* root = new BoardNode{};
    root->serial = m_nHead;
    SetStartBoard(root);
    m_nodes[0] = root;
    m_sorted[0] = 0;
    StoreKey(root);
}

void CBoardSearch::FreeNodes()
{
    // Only entries 0 to m_nLast are filled; each is nulled so MakeRoot refills a clean store.
    for (std::int32_t i = 0; i <= m_nLast; ++i) {
        delete m_nodes[static_cast<std::size_t>(i)];
        m_nodes[static_cast<std::size_t>(i)] = nullptr;
    }
}

void CBoardSearch::Reset()
{
    FreeNodes();
    MakeRoot();
}

void CBoardSearch::SetStartBoard(BoardNode* node) { node->cells = kStartLayout; }

void CBoardSearch::CopyBoard(Board& destination, const Board& source)
{
    std::copy(source.begin(), source.end(), destination.begin());
}

std::int32_t CBoardSearch::Step(CDC* dc)
{
    // The head has passed the last stored node, so the queue is empty.
    if (m_nHead > m_nLast) {
        // Every stored position has been expanded without reaching the goal: end the
        // search at the last node, as the node limit does.
        m_nHead = m_nLast;
        m_bDone = 1;
        BuildPath();
        return m_nHead;
    }
    BoardNode* node = m_nodes[static_cast<std::size_t>(m_nHead)];
    // Done is set before the expansion, so this node is still expanded and drawn in this step.
    if (m_nLast > kSoftNodeLimit)
        m_bDone = 1;
    ExpandNode(node);
    m_nTakenUp = m_nHead;

    if (m_bShowPrevious && node->parent != nullptr)
        DrawBoard(kPreviousX, kPreviousY, kPreviousCell, node->parent->cells, dc);
    if (m_bShowCurrent)
        DrawBoard(kCurrentX, kCurrentY, kCurrentCell, node->cells, dc);
    if (m_bShowPossible) {
        for (int slot = 0; slot < kChildSlots; ++slot) {
            const BoardNode* child = node->children[static_cast<std::size_t>(slot)];
            if (child != nullptr)
                DrawBoard(slot * kChildSpacing + kChildX, kChildY, kChildCell, child->cells, dc);
        }
    }

    // On the goal, m_nHead stays on this node so BuildPath traces back from it; otherwise the
    // queue advances.
    if (IsFinished(node) == 1)
        BuildPath();
    else
        ++m_nHead;
    return m_nHead;
}

// Returns m_bDone, so a done flag set earlier, for example by the soft limit in Step, also counts
// as finished.
std::int32_t CBoardSearch::IsFinished(const BoardNode* node)
{
    if (node->cells[kGoalCell] == kBigTopLeft)
        m_bDone = 1;
    if (m_nLast >= kNodeCapacity)
        m_bDone = 1;
    return m_bDone;
}

std::int32_t CBoardSearch::BuildPath()
{
    // Walks parent links back from the head node, then reverses them so m_path[0] is the oldest
    // board kept. A head three moves from the root collects 4 boards, giving steps = 3. A chain
    // longer than kPathCapacity - 1 moves keeps only the nearest ones.
    std::array<Board, kPathCapacity> reversed;
    int collected = 0;
    const BoardNode* node = m_nodes[static_cast<std::size_t>(m_nHead)];
    while (node->parent != nullptr && collected < kPathCapacity - 1) {
        CopyBoard(reversed[static_cast<std::size_t>(collected++)], node->cells);
        node = node->parent;
    }
    CopyBoard(reversed[static_cast<std::size_t>(collected++)], node->cells);

    const int steps = collected - 1;
    for (int k = 0; k <= steps; ++k)
        m_path[static_cast<std::size_t>(k)] = reversed[static_cast<std::size_t>(steps - k)];
    m_nPathSteps = steps;
    return m_nPathSteps;
}

std::int32_t CBoardSearch::ShowPathStep(std::int32_t step, CDC* dc)
{
    // Draws only once the search is done and step lies in 0 to m_nPathSteps; any other call draws
    // nothing and returns -1.
    if (step < 0 || step > m_nPathSteps || m_bDone != 1)
        return -1;
    DrawBoard(kPathX, kPathY, kPathCell, m_path[static_cast<std::size_t>(step)], dc);
    return step;
}
