// SPDX-License-Identifier: MIT
// The texts on the raster surface: every one fits the window, each wipes out whatever a
// text at the same place left before, and nothing else is painted over.
#include "solver_window_fixture.h"

#include "engine_test_access.h"
#include "scoped_working_directory.h"

#include "painted_area.h"
#include "raster_dc.h"
#include "text_font.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <map>
#include <utility>

namespace {

// A text's baseline lies the face's ascent below its top, rounded up, so that the line's
// box holds the tops of its tallest glyphs.
int BaselineBelowTop() { return static_cast<int>(std::ceil(QFontMetricsF(TextFont()).ascent())); }

constexpr QRgb kWhite = 0xFFFFFFFF;

std::string Formatted(const char* format, int number)
{
    CString text;
    text.Format(format, number);
    return std::string(text.str());
}

struct Placed {
    int x, y;
    std::string text;
};

// Every text the program writes, at its place, with the numbers it can show.
std::vector<Placed> EveryText()
{
    std::vector<Placed> all;
    for (const char* status : {kTextContinueSolving, kTextChooseShowSolution, kTextSolving, kTextShowingSolution,
                               kTextSearchStopped, kTextDisplayStopped, kTextSolved, kTextFileSaved,
                               kTextFileNotSaved, kTextFileRetrieved, kTextFileNotRetrieved})
        all.push_back({kStatusX, kStatusY, status});
    for (const char* message :
         {"solfile.puz could not be opened.", "Puzzle was solved by program", "solfile.puz wasn't opened for read."})
        all.push_back({100, 300, message});
    for (int n : {-1, 0, 9, 116, 199})
        all.push_back({200, 300, Formatted("Uploaded Length = %d", n)});
    for (int n : {116, 199})
        all.push_back({kResultX, kResultY, Formatted(kFormatSteps, n)});
    for (int n : {1, 9, 10, 24004, 40099})
        all.push_back({kCounterX, kCounterY, Formatted(kFormatExpanded, n)});
    for (int n : {0, 9, 10, 116, 199}) {
        all.push_back({kStepNumberX, kStepNumberY, Formatted(kFormatStepNumberReplay, n)});
        all.push_back({kStepNumberX, kStepNumberY, Formatted(kFormatStepNumber, n)});
    }
    return all;
}

QImage WhiteImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

TEST(TextFontTest, IsTheNarrowSansAtAReadableSize)
{
    const QFontInfo face(TextFont());
    EXPECT_EQ(face.family(), QStringLiteral("Liberation Sans Narrow")) << "a fallback face would not fit";
    EXPECT_GE(face.pixelSize(), 11);
    EXPECT_FALSE(face.fixedPitch());
}

// Drawn by the surface, a text has exactly the pixels the face itself gives it: blanks
// inside it are the face's own width, not widened.
TEST(TextFontTest, BlanksHaveTheFacesOwnWidth)
{
    const QString text = QStringLiteral("Number of steps = 116");
    QImage surface = WhiteImage({300, 40});
    {
        CRasterDC dc(surface);
        dc.TextOut(10, 10, text.toStdString().c_str());
    }
    QImage plain = WhiteImage({300, 40});
    {
        QPainter painter(&plain);
        painter.setFont(TextFont());
        painter.drawText(QPoint(10, 10 + BaselineBelowTop()), text);
    }
    EXPECT_EQ(surface, plain);
}

// Each text is laid out once and drawn from pieces: the pixels are those the painter
// gives the whole text, for every text the program writes and every count a search shows.
TEST(TextFontTest, TextsFromLaidOutPiecesAreThePaintersOwn)
{
    std::vector<std::string> all;
    for (const Placed& placed : EveryText())
        all.push_back(placed.text);
    for (int n = 0; n <= 24005; ++n)
        all.push_back(Formatted(kFormatExpanded, n));
    for (int n = 40000; n <= 40100; ++n)
        all.push_back(Formatted(kFormatExpanded, n));
    for (int n = -1; n <= 199; ++n) {
        all.push_back(Formatted(kFormatStepNumberReplay, n));
        all.push_back(Formatted(kFormatStepNumber, n));
        all.push_back(Formatted("Uploaded Length = %d", n));
    }
    QImage surface = WhiteImage({260, 20});
    QImage plain = WhiteImage({260, 20});
    QPainter painter(&plain);
    painter.setFont(TextFont());
    const int ascent = BaselineBelowTop();
    for (const std::string& text : all) {
        surface.fill(kWhite);
        {
            CRasterDC dc(surface);
            dc.TextOut(2, 2, text.c_str());
        }
        plain.fill(kWhite);
        painter.drawText(QPoint(2, 2 + ascent), QString::fromStdString(text));
        ASSERT_EQ(surface, plain) << "\"" << text << "\"";
    }
}

class WindowTextTest : public SolverWindowTest {};

// In the window as it opens, every text ends well inside the client area.
TEST_F(WindowTextTest, EveryTextEndsInsideTheClientArea)
{
    const QSize client = Client()->size();
    ASSERT_GE(client.width(), 600);
    constexpr int kMargin = 16;
    for (const Placed& placed : EveryText()) {
        QImage image = WhiteImage(client);
        {
            CRasterDC dc(image);
            dc.TextOut(placed.x, placed.y, placed.text.c_str());
        }
        const QRect ink = PaintedArea(image);
        ASSERT_FALSE(ink.isEmpty()) << placed.text;
        EXPECT_LE(ink.right(), client.width() - kMargin) << "\"" << placed.text << "\"";
        EXPECT_LE(ink.bottom(), client.height() - kMargin) << "\"" << placed.text << "\"";
    }
}

// For every ordered pair of texts written at one place, the second leaves exactly the
// pixels it would leave on a blank window.
TEST(TextWipeTest, EachTextWipesOutAnyTextWrittenAtItsPlaceBefore)
{
    const std::vector<Placed> all = EveryText();
    int pairs = 0;
    for (const Placed& first : all) {
        for (const Placed& second : all) {
            if (first.x != second.x || first.y != second.y || &first == &second)
                continue;
            QImage both = WhiteImage({640, 400});
            TextLines lines;
            {
                CRasterDC dc(both, &lines);
                dc.TextOut(first.x, first.y, first.text.c_str());
            }
            {
                CRasterDC dc(both, &lines); // a later handler, a new surface
                dc.TextOut(second.x, second.y, second.text.c_str());
            }
            QImage alone = WhiteImage({640, 400});
            {
                CRasterDC dc(alone);
                dc.TextOut(second.x, second.y, second.text.c_str());
            }
            ++pairs;
            ASSERT_EQ(both, alone) << "\"" << second.text << "\" over \"" << first.text << "\"";
        }
    }
    EXPECT_GT(pairs, 200);
}

// A board drawn over the head of a text hides that part for good: a later text that
// overlaps the rest wipes the rest, and leaves the board as it was.
TEST(TextWipeTest, ABoardOverATextKeepsItsPixels)
{
    auto search = MakeEngine();
    const auto drawBoard = [&](CDC& dc) { search->DrawBoard(10, 250, 30, kStart, &dc); };
    QImage both = WhiteImage({640, 400});
    TextLines lines;
    {
        CRasterDC dc(both, &lines);
        dc.TextOut(100, 300, "Puzzle was solved by program");
        drawBoard(dc);
        dc.TextOut(200, 300, "Number of steps = 116");
    }
    QImage expected = WhiteImage({640, 400});
    {
        CRasterDC dc(expected);
        drawBoard(dc);
        dc.TextOut(200, 300, "Number of steps = 116");
    }
    for (int y = 0; y < both.height(); ++y)
        for (int x = 0; x < both.width(); ++x)
            ASSERT_EQ(both.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
    EXPECT_EQ(lines.At(100, 300), "");
    EXPECT_EQ(lines.At(200, 300), "Number of steps = 116");
}

// A window paints only the squares it does not show already: after every action its
// picture is the one a window that paints every square has, pixel for pixel. The actions
// take the search through many steps, the solution over the file line, and a repaint.
TEST_F(WindowTextTest, SquaresShownAlreadyAreNotPaintedAgainAndNothingDiffers)
{
    ScopedWorkingDirectory directory;
    WriteWholeFile("solfile.puz", SolvedPathBytes());
    auto* plain = new CSolverFrame;
    plain->ShowWindow(SW_SHOW);
    plain->UpdateWindow();
    PaintEverySquare(plain);
    QWidget* plainClient = ClientWidgetOf(plain);
    int checked = 0;
    const auto both = [&](const std::function<void(CSolverFrame*, QWidget*)>& action, int times) {
        for (int i = 0; i < times; ++i) {
            action(frame, Client());
            action(plain, plainClient);
            ASSERT_EQ(Pixels(), ClientImageOf(plain)) << "after action " << checked;
            ++checked;
        }
    };
    const auto right = [](CSolverFrame*, QWidget* client) { QTest::mousePress(client, Qt::RightButton, {}, {300, 200}); };
    const auto left = [](CSolverFrame*, QWidget* client) { QTest::mousePress(client, Qt::LeftButton, {}, {300, 200}); };
    both(right, 400);
    both([](CSolverFrame* f, QWidget*) { f->OnCommand(ID_FILE_RESET); }, 1);
    both(right, 50);
    both([](CSolverFrame* f, QWidget*) { f->OnCommand(ID_FILE_OPEN); }, 1);
    both(right, 5);
    both([](CSolverFrame* f, QWidget*) { f->OnCommand(ID_FILE_OPEN); }, 1); // its text over the board
    both(left, 3);
    both([](CSolverFrame* f, QWidget* client) {
        client->resize(client->size() + QSize(1, 1));
        f->UpdateWindow();
        QTest::mousePress(client, Qt::RightButton, {}, {300, 200});
    }, 2);
    delete plain;
}

// Wiping reaches only as far as texts went: every pixel that a run of texts changes on a
// window full of boards lies inside a line one of those texts covers by itself.
TEST_F(WindowTextTest, WipingPaintsOverNothingButTheTextLines)
{
    PressRight(); // one search step: the boards at (110, 5), (25, 55) and the row at y = 200
    FinishSearch();
    PressRight(); // a board of the solution at (10, 250)
    const QImage boards = Pixels();
    ASSERT_NE(PaintedArea(boards), QRect());

    QRegion lines;
    {
        CClientDC dc(frame);
        for (const Placed& placed : EveryText()) {
            QImage alone = WhiteImage(boards.size());
            CRasterDC measure(alone);
            measure.TextOut(placed.x, placed.y, placed.text.c_str());
            const CRect box = measure.DirtyRect();
            lines |= QRect(box.left, box.top, box.Width(), box.Height());
            dc.TextOut(placed.x, placed.y, placed.text.c_str());
        }
        // Short texts last, so that each of them wipes out to a longer one's edge.
        for (const Placed& placed : EveryText())
            if (placed.text.find_first_of("0123456789") != std::string::npos)
                dc.TextOut(placed.x, placed.y, placed.text.c_str());
    }
    const QImage after = Pixels();
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == boards.pixel(x, y))
                continue;
            ++changed;
            ASSERT_TRUE(lines.contains(QPoint(x, y))) << "painted over at " << x << "," << y;
        }
    }
    EXPECT_GT(changed, 0);
}

} // namespace
