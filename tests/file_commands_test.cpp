// SPDX-License-Identifier: MIT
// File > Save and File > Open in the real window: texts, fields, menu states, and
// every kind of file a user can leave under the name.
#include "solver_window_fixture.h"

#include "engine_test_access.h"

#include "raster_dc.h"
#include "scoped_working_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// Runs each window test inside a scratch working directory, where the window's Save and Open find
// solfile.puz.
class FileCommandsTest : public SolverWindowTest {
protected:
    void SetUp() override
    {
        // The directory is entered before the window exists and left only after it is gone, so
        // nothing the window does touches the real working directory.
        directory = std::make_unique<ScopedWorkingDirectory>();
        SolverWindowTest::SetUp();
    }
    void TearDown() override
    {
        SolverWindowTest::TearDown();
        directory.reset();
    }
    // The solved path's bytes, made once by a search in this window and then reset.
    std::string SolvedFileBytes()
    {
        // Saving the finished search yields the exact file bytes; reset, removing the file and
        // clearing the texts then leave the window as if it had not searched.
        FinishSearch();
        frame->OnCommand(ID_FILE_SAVE);
        std::string bytes = ReadWholeFile("solfile.puz");
        frame->OnCommand(ID_FILE_RESET);
        std::filesystem::remove("solfile.puz");
        texts.clear();
        return bytes;
    }
    std::vector<std::string> FileTexts() const
    {
        std::vector<std::string> out;
        // Only the shared status line: y 300 at x 100, 200 and 400, in the order written.
        for (const WrittenText& t : texts)
            if (t.y == 300 && (t.x == 100 || t.x == 200 || t.x == 400))
                out.push_back(t.text);
        return out;
    }
    bool MenuItemEnabled(const QString& caption)
    {
        // The action's state is read while the File menu is open, and the menu is hidden again
        // afterwards.
        QMenu* file = OpenMenu("File");
        const bool enabled = MenuAction("File", caption)->isEnabled();
        file->hide();
        return enabled;
    }

    std::unique_ptr<ScopedWorkingDirectory> directory;
};

TEST_F(FileCommandsTest, SaveThenOpenInAFreshWindowReplaysTheSamePath)
{
    FinishSearch();
    texts.clear();
    ChooseFromMenu("File", "Save");
    EXPECT_EQ(TextsAt(kStatusX, kStatusY).back().text, kTextFileSaved);
    const std::string bytes = ReadWholeFile("solfile.puz");
    // 117 Boards of 20 bytes: the start and 116 moves.
    ASSERT_EQ(bytes.size(), 2340u);

    // A later run: a new window that has not searched.
    delete frame;
    // Running the base SetUp again makes a fresh window in the same scratch directory, so the
    // saved file is still there.
    SolverWindowTest::SetUp();
    texts.clear();
    ChooseFromMenu("File", "Open");
    EXPECT_TRUE(Wrote("Uploaded Length = 116", 200, 300));
    EXPECT_EQ(TextsAt(kStatusX, kStatusY).back().text, kTextFileRetrieved);
    EXPECT_EQ(Access::SolutionSteps(*frame), 116);
    // A load rewinds the replay cursor to -1, before the first board.
    EXPECT_EQ(Access::ShownStep(*frame), -1);
    EXPECT_TRUE(MenuItemEnabled("Show Solution"));
    EXPECT_TRUE(MenuItemEnabled("Save"));
    // Stepping through shows the file's boards, 0 to 116, then wraps to 0.
    for (int step = 0; step <= 116; ++step) {
        PressRight();
        ASSERT_EQ(Access::ShownStep(*frame), step);
        ASSERT_EQ(std::string(Search().PathBoard(step).data(), 20), bytes.substr(static_cast<std::size_t>(step) * 20, 20));
    }
    // After step 116 the cursor wraps to 0.
    PressRight();
    EXPECT_EQ(Access::ShownStep(*frame), 0);
}

// One kind of file left under solfile.puz, and what Open must report and leave behind.
struct FileCase {
    const char* name;
    std::function<void(const std::string& solved)> make;
    std::vector<std::string> texts; // at (100|200|400, 300), in order
    // The uploaded length, -1 when nothing was loaded; done is IsDone after Open and boardShown
    // whether ShowPathStep(0) succeeds.
    std::int32_t solutionSteps;
    std::int32_t done;
    bool boardShown;
    std::int32_t cursor; // the replay cursor after Open, from kCursorBefore
};

// The cursor stands here before each Open: a load rewinds it, a failure leaves it.
constexpr std::int32_t kCursorBefore = 5;

TEST_F(FileCommandsTest, OpenOfEveryKindOfFile)
{
    const std::string solved = SolvedFileBytes();
    // Writes the first n bytes of the solved file.
    const auto bytes = [](std::size_t n) { return [n](const std::string& s) { WriteWholeFile("solfile.puz", s.substr(0, n)); }; };
    const std::string refused = "solfile.puz wasn't opened for read.";
    // By this table n bytes give a length of n/20 - 1, so 19 gives -1, 39 gives 0 and 4000 gives
    // 199; only from 40 bytes up does the load count as retrieved and rewind the cursor, and above
    // 4000 bytes the file is refused as if absent.
    const std::vector<FileCase> cases = {
        {"no file", [](const std::string&) {}, {refused, kTextFileNotRetrieved}, -1, 0, false, kCursorBefore},
        {"empty", bytes(0), {"Uploaded Length = -1", kTextFileNotRetrieved}, -1, 1, false, kCursorBefore},
        {"19 bytes", bytes(19), {"Uploaded Length = -1", kTextFileNotRetrieved}, -1, 1, false, kCursorBefore},
        {"20 bytes", bytes(20), {"Uploaded Length = 0", kTextFileNotRetrieved}, 0, 1, true, kCursorBefore},
        {"39 bytes", bytes(39), {"Uploaded Length = 0", kTextFileNotRetrieved}, 0, 1, true, kCursorBefore},
        {"40 bytes", bytes(40), {"Uploaded Length = 1", kTextFileRetrieved}, 1, 1, true, -1},
        {"41 bytes", bytes(41), {"Uploaded Length = 1", kTextFileRetrieved}, 1, 1, true, -1},
        {"the solved path", bytes(2340), {"Uploaded Length = 116", kTextFileRetrieved}, 116, 1, true, -1},
        {"4000 bytes", [](const std::string& s) { WriteWholeFile("solfile.puz", (s + s).substr(0, 4000)); },
         {"Uploaded Length = 199", kTextFileRetrieved}, 199, 1, true, -1},
        {"4001 bytes", [](const std::string& s) { WriteWholeFile("solfile.puz", (s + s).substr(0, 4001)); },
         {refused, kTextFileNotRetrieved}, -1, 0, false, kCursorBefore},
        {"a sparse file of 8 GB",
         [](const std::string&) {
             WriteWholeFile("solfile.puz", "");
             // A sparse file reports 8 GB without taking that space; Open must still refuse it
             // within the two seconds checked below.
             std::filesystem::resize_file("solfile.puz", 8ULL << 30);
         },
         {refused, kTextFileNotRetrieved}, -1, 0, false, kCursorBefore},
        {"a directory", [](const std::string&) { std::filesystem::create_directory("solfile.puz"); },
         {refused, kTextFileNotRetrieved}, -1, 0, false, kCursorBefore},
        {"a FIFO", [](const std::string&) { ASSERT_EQ(mkfifo("solfile.puz", 0600), 0); },
         {refused, kTextFileNotRetrieved}, -1, 0, false, kCursorBefore},
        {"a symbolic link to the solved path",
         [](const std::string& s) {
             // Open must follow the link and load the file it names.
             WriteWholeFile("real.puz", s);
             std::filesystem::create_symlink("real.puz", "solfile.puz");
         },
         {"Uploaded Length = 116", kTextFileRetrieved}, 116, 1, true, -1},
        {"bytes outside 0 to 7", [](const std::string&) { WriteWholeFile("solfile.puz", std::string(40, 'x') + "\xff\x01"); },
         {"Uploaded Length = 1", kTextFileRetrieved}, 1, 1, true, -1},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset window with no solfile.puz or real.puz; the error_code
        // forms ignore absent names, and remove_all also clears a directory left by an earlier
        // case.
        frame->OnCommand(ID_FILE_RESET);
        std::error_code ignored;
        std::filesystem::remove_all("solfile.puz", ignored);
        std::filesystem::remove("real.puz", ignored);
        c.make(solved);
        // The cursor is set away from -1 so that a load's rewind shows.
        Access::SetShownStep(*frame, kCursorBefore);
        texts.clear();
        const auto started = std::chrono::steady_clock::now();
        frame->OnCommand(ID_FILE_OPEN);
        // A FIFO with no writer or a huge file must not hold Open up.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)); // nothing waits
        EXPECT_EQ(FileTexts(), c.texts);
        EXPECT_EQ(Access::SolutionSteps(*frame), c.solutionSteps);
        EXPECT_EQ(Search().IsDone(), c.done);
        EXPECT_EQ(Access::ShownStep(*frame), c.cursor);
        CRecordingDC dc;
        // ShowPathStep returns 0 when it can draw step 0 of what was loaded.
        EXPECT_EQ(Search().ShowPathStep(0, &dc) == 0, c.boardShown);
        if (c.boardShown) {
            PressRight(); // draws a board of the file on the window without failing
            EXPECT_EQ(Access::ShownStep(*frame), 0);
        }
        // Cases that leave the search unfinished can still expand a node on the next press.
        if (!c.done) {
            PressRight(); // the engine can still search
            EXPECT_EQ(Access::Expanded(*frame), 1);
        }
        // No case may raise a failure report.
        EXPECT_TRUE(LastReportedFailure().empty()) << LastReportedFailure();
    }
}

TEST_F(FileCommandsTest, EmptyFileLoadsAsDoneAndSavesAsEmpty)
{
    // An empty file counts as a finished search with an empty path, which Save writes back as an
    // empty file.
    WriteWholeFile("solfile.puz", "");
    frame->OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(Search().IsDone(), 1);
    texts.clear();
    frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(TextsAt(kStatusX, kStatusY).back().text, kTextFileSaved);
    EXPECT_EQ(ReadWholeFile("solfile.puz"), "");
}

TEST_F(FileCommandsTest, OpenWhileDoneReadsNothingAndRewinds)
{
    FinishSearch();
    // With the search done, Open reads no file, says the program solved it, keeps the 116 steps
    // and rewinds the cursor from these two presses.
    PressRight();
    PressRight();
    texts.clear();
    frame->OnCommand(ID_FILE_OPEN); // no file exists: none is read
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"Puzzle was solved by program", kTextFileRetrieved}));
    EXPECT_EQ(Access::SolutionSteps(*frame), 116);
    EXPECT_EQ(Access::ShownStep(*frame), -1);
}

TEST_F(FileCommandsTest, SaveBeforeTheSearchEndsTouchesNoFile)
{
    // Before the search ends Save writes only its refusal text and creates no file.
    texts.clear();
    frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(FileTexts(), std::vector<std::string>{kTextFileNotSaved});
    EXPECT_TRUE(directory->Entries().empty());
}

TEST_F(FileCommandsTest, SaveWhereTheNameIsADirectoryIsReported)
{
    FinishSearch();
    // A directory under the save name makes the file impossible to open for writing.
    std::filesystem::create_directory("solfile.puz");
    texts.clear();
    frame->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(FileTexts(), (std::vector<std::string>{"solfile.puz could not be opened.", kTextFileNotSaved}));
}

TEST_F(FileCommandsTest, OpenAfterAnInterruptedSearchKeepsItsNodesUntilReset)
{
    const std::string solved = SolvedFileBytes();
    WriteWholeFile("solfile.puz", solved);
    // 300 presses leave the search unfinished with nodes in the store.
    for (int i = 0; i < 300; ++i)
        PressRight();
    const std::int32_t head = Search().Head(), last = Search().Last();
    // Loading a finished path marks the search done but leaves head and last untouched; only Reset
    // gives the nodes back.
    frame->OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(Search().IsDone(), 1);
    EXPECT_EQ(Search().Head(), head);
    EXPECT_EQ(Search().Last(), last);
    frame->OnCommand(ID_FILE_RESET);
    EXPECT_EQ(Search().Last(), 0); // the sanitizer run checks they were freed
}

TEST_F(FileCommandsTest, FailedWriteIsReportedAndKeepsTheOldFile)
{
    FinishSearch();
    // An older 60-byte file that must survive the failed save.
    const std::string old(60, '1');
    WriteWholeFile("solfile.puz", old);
    ClearReportedFailure();
    texts.clear();
    {
        // A 1000-byte limit on written files stops the 2340-byte save with EFBIG; the limit ends
        // with this block, before the checks.
        ScopedFileSizeLimit limit(1000);
        ASSERT_TRUE(limit.Applied());
        ChooseFromMenu("File", "Save");
    }

    // The report names the file and the system's text for EFBIG.
    const std::string& told = LastReportedFailure();
    EXPECT_NE(told.find("solfile.puz"), std::string::npos) << told;
    EXPECT_NE(told.find(std::strerror(EFBIG)), std::string::npos) << told;
    EXPECT_EQ(ReadWholeFile("solfile.puz"), old);
    // Only the old file remains, with nothing else left beside it.
    EXPECT_EQ(directory->Entries(), std::vector<std::string>{"solfile.puz"});
    // No text of the save is written, and the program goes on.
    for (const std::string& text : FileTexts())
        EXPECT_EQ(text, kTextDisplayStopped); // only the menu's own halt
    // The window still responds: the next press shows step 0.
    PressRight();
    EXPECT_EQ(Access::ShownStep(*frame), 0);
}

// The line at y 300 holds texts written at x 100, 200 and 400. After each run of commands
// it shows exactly the listed texts, each pixel for pixel as it looks drawn alone: no
// part of an earlier text that a later one overlapped stays beside it.
class SharedLineTest;

// A run of fixture commands and the texts the status line at y 300 must show afterwards.
struct SharedLineCase {
    const char* name;
    std::vector<void (SharedLineTest::*)()> commands;
    std::vector<std::pair<int, std::string>> showing; // x and text
};

// gtest prints a parameter through PrintTo, so failures name the case rather than dumping its
// bytes.
void PrintTo(const SharedLineCase& c, std::ostream* out) { *out << c.name; }

// Its member functions are the steps the cases chain; the class is declared early so
// SharedLineCase can hold pointers to them.
class SharedLineTest : public FileCommandsTest, public ::testing::WithParamInterface<SharedLineCase> {
public:
    void Search() { FinishSearch(); }
    void Open() { frame->OnCommand(ID_FILE_OPEN); }
    void Reset() { frame->OnCommand(ID_FILE_RESET); }
    void FailingSave()
    {
        // A directory replaces any file under the save name, so Save cannot open it.
        std::filesystem::remove("solfile.puz");
        std::filesystem::create_directory("solfile.puz");
        frame->OnCommand(ID_FILE_SAVE);
    }
    void PutSolvedFile() { WriteWholeFile("solfile.puz", SolvedPathBytes()); }
};

TEST_P(SharedLineTest, ShowsOnlyWholeTexts)
{
    for (auto command : GetParam().commands)
        (this->*command)();
    // The expected picture is a window-sized white image with only the listed texts drawn at y
    // 300, each once.
    const QImage shown = Pixels();
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        CRasterDC dc(expected);
        for (const auto& [x, text] : GetParam().showing)
            dc.TextOut(x, 300, text.c_str());
    }
    // Only the 20 pixel rows from y 300 are compared, across the full width.
    constexpr int kLineHeight = 20;
    for (int y = 300; y < 300 + kLineHeight; ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
}

using T = SharedLineTest;
const std::string kUploaded116 = "Uploaded Length = 116";
const std::string kCouldNotBeOpened = "solfile.puz could not be opened.";

// Each case runs as its own test, named after its name field.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SharedLineTest,
    ::testing::Values(
        SharedLineCase{"OpenThenAFailingSave",
                       {&T::PutSolvedFile, &T::Open, &T::FailingSave},
                       {{100, kCouldNotBeOpened}, {400, kTextFileNotSaved}}},
        SharedLineCase{"SearchThenAFailingSave",
                       {&T::Search, &T::FailingSave},
                       {{100, kCouldNotBeOpened}, {400, kTextFileNotSaved}}},
        SharedLineCase{"SearchThenOpen", {&T::Search, &T::Open},
                       {{100, "Puzzle was solved by program"}, {400, kTextFileRetrieved}}},
        SharedLineCase{"OpenWithNoFile", {&T::Open},
                       {{100, "solfile.puz wasn't opened for read."}, {400, kTextFileNotRetrieved}}},
        SharedLineCase{"OpenWithNoFileThenOpenOfAGoodOne",
                       {&T::Open, &T::PutSolvedFile, &T::Open},
                       {{200, kUploaded116}, {400, kTextFileRetrieved}}},
        SharedLineCase{"SearchThenResetThenOpen",
                       {&T::Search, &T::Reset, &T::PutSolvedFile, &T::Open},
                       {{200, kUploaded116}, {400, kTextFileRetrieved}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
