// SPDX-License-Identifier: MIT
// Save and Open with each one of their allocations failing in turn, wherever it is made
// (the program, the C++ and C libraries, Qt): the program goes on, the user is told, the
// file is the old one or the new one whole with nothing beside it, and the command works
// again on the next try.
#include "failing_malloc.h"
#include "scoped_working_directory.h"
#include "solver_window_fixture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <unistd.h>

namespace {

enum class Outcome { Done, ToldNotDone, ToldFailure };

std::ostream& operator<<(std::ostream& out, Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        return out << "done";
    case Outcome::ToldNotDone:
        return out << "told not done";
    case Outcome::ToldFailure:
        return out << "failure box";
    }
    return out;
}

class SingleAllocationFailureTest : public SolverWindowTest {
protected:
    void SetUp() override
    {
        SolverWindowTest::SetUp();
        // The last text written, kept without allocating: the record must not add
        // allocations of its own to the command's.
        SetTextHook(frame, [this](int, int, std::string_view text) {
            m_lastTextLength = std::min(text.size(), m_lastText.size());
            std::memcpy(m_lastText.data(), text.data(), m_lastTextLength);
        });
    }

    std::string_view LastText() const { return {m_lastText.data(), m_lastTextLength}; }

    // Runs `command` (delivered as the menu delivers it) once to count its allocations, then
    // once for each of them with that one failing, with `prepare` before every run and
    // `check` after it. Returns how many runs ended each way.
    std::map<Outcome, int> FailEachAllocation(UINT command, const std::string& reportedDone,
                                              const std::function<void()>& prepare,
                                              const std::function<void(Outcome)>& check)
    {
        prepare();
        const long before = failing_malloc::Count();
        DeliverCommand(frame, command);
        const long allocations = failing_malloc::Count() - before;
        EXPECT_EQ(LastText(), reportedDone);
        std::map<Outcome, int> outcomes;
        std::cout << allocations << " allocations\n";
        for (long i = 0; i < allocations && !HasFatalFailure(); ++i) {
            SCOPED_TRACE("allocation " + std::to_string(i) + " of " + std::to_string(allocations));
            prepare();
            m_lastTextLength = 0;
            const int failuresBefore = ReportedFailureCount();
            failing_malloc::FailOneAfter(i);
            DeliverCommand(frame, command);
            if (!failing_malloc::Stop())
                continue; // this run made fewer allocations than the first
            const Outcome outcome = ReportedFailureCount() > failuresBefore ? Outcome::ToldFailure
                                    : LastText() == reportedDone           ? Outcome::Done
                                                                           : Outcome::ToldNotDone;
            if (outcome == Outcome::ToldNotDone) {
                EXPECT_FALSE(LastText().empty()) << "the command ended without a word";
            }
            ++outcomes[outcome];
            check(outcome);
        }
        return outcomes;
    }

    static void Print(const char* what, const std::map<Outcome, int>& outcomes)
    {
        std::cout << what << ":";
        for (const auto& [outcome, count] : outcomes)
            std::cout << " " << outcome << " " << count;
        std::cout << "\n";
    }

    ScopedWorkingDirectory directory;

private:
    std::array<char, 128> m_lastText{};
    std::size_t m_lastTextLength = 0;
};

class SaveWithOneAllocationFailing : public SingleAllocationFailureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveWithOneAllocationFailing, LeavesTheOldOrTheNewFileWholeAndSavesNextTime)
{
    const bool secondLink = GetParam(); // a second link: written in place
    FinishSearch();
    DeliverCommand(frame, ID_FILE_SAVE);
    const std::string saved = ReadWholeFile("solfile.puz");
    ASSERT_EQ(saved.size(), 2340u);
    const std::string old(60, '1');
    std::vector<std::string> names{"solfile.puz"};
    if (secondLink)
        names.push_back("second-link");
    std::sort(names.begin(), names.end());

    const auto outcomes = FailEachAllocation(
        ID_FILE_SAVE, kTextFileSaved,
        [&] {
            std::remove("second-link");
            WriteWholeFile("solfile.puz", old);
            if (secondLink) {
                ASSERT_EQ(::link("solfile.puz", "second-link"), 0);
            }
        },
        [&](Outcome outcome) {
            const std::string now = ReadWholeFile("solfile.puz");
            EXPECT_TRUE(now == old || now == saved) << now.size() << " bytes";
            if (outcome == Outcome::Done) {
                EXPECT_EQ(now, saved);
            }
            if (secondLink) {
                EXPECT_EQ(ReadWholeFile("second-link"), now);
            }
            std::vector<std::string> entries = directory.Entries();
            std::sort(entries.begin(), entries.end());
            EXPECT_EQ(entries, names);
            // Memory is back: the same command saves.
            DeliverCommand(frame, ID_FILE_SAVE);
            EXPECT_EQ(LastText(), kTextFileSaved);
            EXPECT_EQ(ReadWholeFile("solfile.puz"), saved);
        });
    Print(secondLink ? "save in place" : "save by replace", outcomes);
}

INSTANTIATE_TEST_SUITE_P(Save, SaveWithOneAllocationFailing, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "InPlace" : "ByReplace"; });

TEST_F(SingleAllocationFailureTest, OpenLeavesTheFileAndOpensNextTime)
{
    FinishSearch();
    DeliverCommand(frame, ID_FILE_SAVE);
    const std::string saved = ReadWholeFile("solfile.puz");
    ASSERT_EQ(saved.size(), 2340u);

    const auto outcomes = FailEachAllocation(
        ID_FILE_OPEN, kTextFileRetrieved, [] {},
        [&](Outcome outcome) {
            EXPECT_EQ(ReadWholeFile("solfile.puz"), saved);
            EXPECT_EQ(directory.Entries(), std::vector<std::string>{"solfile.puz"});
            if (outcome == Outcome::Done) {
                EXPECT_EQ(Access::SolutionSteps(*frame), 116);
            }
            // Memory is back: the same command opens the whole solution.
            DeliverCommand(frame, ID_FILE_OPEN);
            EXPECT_EQ(LastText(), kTextFileRetrieved);
            EXPECT_EQ(Access::SolutionSteps(*frame), 116);
            EXPECT_EQ(Search().GetPathSteps(), 116);
        });
    Print("open", outcomes);
}

} // namespace
