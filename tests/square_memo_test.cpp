// SPDX-License-Identifier: MIT
// What the picture already shows: a square drawn twice alike is shown; anything painted
// over it, or another square over part of it, forgets it.
#include "square_memo.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0), kRed = RGB(150, 0, 0), kGreen = RGB(0, 150, 0);

TEST(SquareMemoTest, ASquareDrawnAgainAlikeIsShownAlready)
{
    SquareMemo memo;
    const CRect square(10, 10, 20, 20);
    EXPECT_FALSE(memo.AlreadyShows(square, kBlack, kRed));
    EXPECT_TRUE(memo.AlreadyShows(square, kBlack, kRed));
    EXPECT_FALSE(memo.AlreadyShows(square, kBlack, kGreen)) << "another fill";
    EXPECT_TRUE(memo.AlreadyShows(square, kBlack, kGreen));
    EXPECT_FALSE(memo.AlreadyShows(square, kRed, kGreen)) << "another outline";
}

TEST(SquareMemoTest, PaintingOverASquareForgetsIt)
{
    const struct {
        const char* what;
        CRect over;
        bool forgotten;
    } cases[] = {
        {"a text over its corner", CRect(15, 15, 40, 30), true},
        {"a text beside it", CRect(20, 10, 40, 20), false},
        {"a text below it", CRect(10, 20, 20, 35), false},
        {"a larger square over it", CRect(0, 0, 30, 30), true},
    };
    for (const auto& c : cases) {
        SquareMemo memo;
        const CRect square(10, 10, 20, 20);
        memo.AlreadyShows(square, kBlack, kRed);
        if (c.over.Width() == 30)
            memo.AlreadyShows(c.over, kBlack, kGreen); // a square of another size
        else
            memo.PaintedOver(c.over);
        EXPECT_EQ(!memo.AlreadyShows(square, kBlack, kRed), c.forgotten) << c.what;
    }
}

// Squares forgotten from the middle of a probe run leave the others findable.
TEST(SquareMemoTest, ManySquaresStayKnownAcrossForgetting)
{
    SquareMemo memo;
    for (int i = 0; i < 300; ++i)
        memo.AlreadyShows(CRect(i * 3, 0, i * 3 + 3, 3), kBlack, kRed);
    memo.PaintedOver(CRect(0, 0, 30, 3)); // the first ten
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(memo.AlreadyShows(CRect(i * 3, 0, i * 3 + 3, 3), kBlack, kRed), i >= 10) << i;
}

} // namespace
