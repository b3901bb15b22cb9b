// SPDX-License-Identifier: MIT
// The index of stored positions: every node again in board order (m_sorted), searched
// by halves to tell whether a position is stored.
#include "board_search.h"

#include <algorithm>

namespace {

// Board order reads column by column: the k-th cell compared is element (k mod 5)*4 + k/5.
constexpr std::array<int, kCells> kCompareOrder = [] {
    std::array<int, kCells> order{};
    for (int k = 0; k < kCells; ++k)
        order[static_cast<std::size_t>(k)] = (k % kRows) * kColumns + k / kRows;
    return order;
}();

// Board order as an integer: cells in comparison order, the first one most significant.
// Exact for the codes '0' to '7', which are all a stored Board can hold.
std::uint64_t OrderKey(const Board& board)
{
    std::uint64_t key = 0;
    for (int element : kCompareOrder)
        key = (key << 3) | static_cast<std::uint64_t>((board[static_cast<std::size_t>(element)] - '0') & 7);
    return key;
}

} // namespace

std::int32_t CBoardSearch::CompareBoards(const Board& first, const Board& second)
{
    for (int element : kCompareOrder) {
        const char a = first[static_cast<std::size_t>(element)];
        const char b = second[static_cast<std::size_t>(element)];
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

// A binary search of the board order, on the packed keys; an equal key is checked
// against the node's own cells, so a Board with codes outside '0' to '7' (which no stored
// Board holds) is never taken for a stored one.
std::int32_t CBoardSearch::FindBoard(const Board& board) const
{
    const std::uint64_t key = OrderKey(board);
    const auto begin = m_sorted.begin();
    const auto end = begin + m_nLast + 1;
    const auto at = std::lower_bound(begin, end, key, [this](std::int32_t entry, std::uint64_t k) {
        return m_keys[static_cast<std::size_t>(entry)] < k;
    });
    if (at == end || m_keys[static_cast<std::size_t>(*at)] != key)
        return 0;
    return m_nodes[static_cast<std::size_t>(*at)]->cells == board ? 1 : 0;
}

void CBoardSearch::StoreKey(const BoardNode* node)
{
    m_keys[static_cast<std::size_t>(node->serial)] = OrderKey(node->cells);
}

bool CBoardSearch::AddNode(BoardNode* node)
{
    if (StoreIsFull())
        return false;
    ++m_nLast;
    node->children.fill(nullptr);
    node->serial = m_nLast;
    m_nodes[static_cast<std::size_t>(m_nLast)] = node;
    StoreKey(node);
    InsertSorted(node);
    return true;
}

// The node goes before the first stored Board that is greater than its own.
// Boards are never equal here, so the first greater one is found by binary search.
void CBoardSearch::InsertSorted(BoardNode* node)
{
    const auto begin = m_sorted.begin();
    const std::uint64_t key = m_keys[static_cast<std::size_t>(node->serial)];
    const auto place = std::upper_bound(begin, begin + m_nLast, key, [this](std::uint64_t k, std::int32_t entry) {
        return k < m_keys[static_cast<std::size_t>(entry)];
    });
    InsertSortedAt(node, static_cast<std::int32_t>(place - begin));
}

void CBoardSearch::InsertSortedAt(BoardNode* node, std::int32_t position)
{
    const auto at = m_sorted.begin() + position;
    std::copy_backward(at, m_sorted.begin() + m_nLast, m_sorted.begin() + m_nLast + 1);
    *at = node->serial;
}
