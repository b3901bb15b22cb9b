// SPDX-License-Identifier: MIT
// The window on a high-resolution screen (the suite runs this at QT_SCALE_FACTOR 2 and
// 1.5, and what reaches the screen at 1 as well): the client image has the screen's pixels, boards stay regular grids, texts are
// drawn at the screen's resolution rather than blown up, and the words for the picture
// are read off it as well as at scale 1.
#include "solver_window_fixture.h"

#include "accessibility_watch.h"
#include "position_words.h"

#include <QAccessible>

#include <cmath>

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

struct PixelRun {
    QRgb colour;
    int length;
};

// The runs of equal pixels along part of one image row.
std::vector<PixelRun> RunsAlong(const QImage& image, int y, int from, int to)
{
    std::vector<PixelRun> runs;
    for (int x = from; x < to; ++x) {
        const QRgb pixel = image.pixel(x, y);
        if (!runs.empty() && runs.back().colour == pixel)
            ++runs.back().length;
        else
            runs.push_back({pixel, 1});
    }
    return runs;
}

class HighDpiTest : public SolverWindowTest {
protected:
    double Scale() { return Client()->devicePixelRatioF(); }
};

TEST_F(HighDpiTest, ClientImageHasTheScreensPixels)
{
    ASSERT_GT(Scale(), 1.0) << "run with QT_SCALE_FACTOR above 1";
    const QImage image = Pixels();
    EXPECT_EQ(image.size(), (Client()->size() * Scale()));
    EXPECT_EQ(image.devicePixelRatio(), Scale());
}

// The board of the position being expanded (35-pixel cells at (25, 55)): along its first
// row, an outer outline, then for each of the five cells a fill of one width, with equal
// double outlines between them.
TEST_F(HighDpiTest, BoardCellsAndOutlinesAreEvenAtDevicePixels)
{
    PressRight(); // one search step draws the start layout at (25, 55)
    const QImage image = Pixels();
    const int pen = static_cast<int>(std::lround(Scale()));
    const int cell = static_cast<int>(std::floor(35 * Scale()));
    const int y = static_cast<int>((55 + 17) * Scale());
    const int from = static_cast<int>(20 * Scale()), to = static_cast<int>(205 * Scale());
    std::vector<PixelRun> runs = RunsAlong(image, y, from, to);
    ASSERT_GE(runs.size(), 13u);
    ASSERT_EQ(runs.front().colour, kWhite);
    ASSERT_EQ(runs.back().colour, kWhite);
    runs = std::vector<PixelRun>(runs.begin() + 1, runs.end() - 1);
    // outline, fill, double outline, fill, ..., fill, outline: the start layout's first
    // row holds no empty (black) cell, so every black run is an outline.
    ASSERT_EQ(runs.size(), 11u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const bool outline = i % 2 == 0;
        const bool outer = i == 0 || i + 1 == runs.size();
        EXPECT_EQ(runs[i].colour == kBlack, outline) << "run " << i;
        EXPECT_EQ(runs[i].length, outline ? (outer ? pen : 2 * pen) : cell - 2 * pen) << "run " << i;
    }
}

// Glyphs drawn at the device resolution have detail finer than a logical pixel: some
// aligned block of scale x scale device pixels in the text is not one colour.
TEST_F(HighDpiTest, TextIsDrawnAtTheDeviceResolution)
{
    const QImage image = Pixels();
    const int block = static_cast<int>(std::lround(Scale()));
    const QRect text(static_cast<int>(400 * Scale()), static_cast<int>(300 * Scale()),
                     static_cast<int>(150 * Scale()), static_cast<int>(14 * Scale()));
    int inked = 0, detailed = 0;
    for (int y = text.top(); y + block <= text.bottom(); y += block) {
        for (int x = text.left(); x + block <= text.right(); x += block) {
            bool uniform = true;
            for (int dy = 0; dy < block; ++dy)
                for (int dx = 0; dx < block; ++dx)
                    uniform = uniform && image.pixel(x + dx, y + dy) == image.pixel(x, y);
            inked += image.pixel(x, y) != kWhite ? 1 : 0;
            detailed += uniform ? 0 : 1;
        }
    }
    ASSERT_GT(inked, 50) << "no text at (400, 300)";
    EXPECT_GT(detailed, inked / 4);
}

// What reaches the screen is the image drawn, pixel for pixel, after a step of the search
// and a tick of the replay, each drawn over white: the part of the window a step marks
// for showing, rounded from device pixels to the window's, covers all it drew.
TEST_F(HighDpiTest, ScreenShowsTheImageDrawn)
{
    const auto screenShowsTheImage = [this] {
        const QImage onScreen = ClientOnScreenOf(frame).convertToFormat(QImage::Format_RGB32);
        const QImage drawn = Pixels();
        return !onScreen.isNull() && onScreen.height() + 1 >= drawn.height() &&
               onScreen == drawn.copy(onScreen.rect()).convertToFormat(QImage::Format_RGB32);
    };
    PressRight(); // the search's first step
    EXPECT_TRUE(WaitFor(screenShowsTheImage, 2000)) << "after a search step";

    FinishSearch();
    frame->OnCommand(ID_FILE_SHOWSOLUTION);
    ASSERT_TRUE(WaitFor([this] { return !TextsAt(kStepNumberX, kStepNumberY).empty(); }, 5000));
    PressRight(); // stops the replay at its first board
    EXPECT_TRUE(WaitFor(screenShowsTheImage, 2000)) << "after a replay tick";
}

std::vector<std::string>* g_spoken = nullptr;

// The board and the texts read back off the image at this scale: the picture's name, and
// Space's words square by square, are those of the board drawn.
TEST_F(HighDpiTest, PictureWordsAreReadOffTheWindowAtThisScale)
{
    std::vector<std::string> spoken;
    g_spoken = &spoken;
    WatchAccessibility([](QAccessibleEvent* event) {
        if (const std::optional<std::string> text = AnnouncedText(event); text && g_spoken != nullptr)
            g_spoken->push_back(*text);
    });
    FinishSearch();
    for (int i = 0; i < 3; ++i)
        PressRight();
    QTest::keyClick(Client(), Qt::Key_Space);
    const std::string name = QAccessible::queryAccessibleInterface(Client())->text(QAccessible::Name).toStdString();
    WatchAccessibility(nullptr);
    g_spoken = nullptr;
    EXPECT_EQ(name, "Solution of 116 steps, replay stopped");
    ASSERT_FALSE(spoken.empty());
    EXPECT_EQ(spoken.back(), "Step 2 of 116: " + BoardInWords(Search().PathBoard(2)));
}

} // namespace
