// SPDX-License-Identifier: MIT
// The texts the window writes (where: window_geometry.h), as they stand, trailing blanks
// included. A text wipes out whatever an earlier text left at its place (the picture's
// record of its texts sees to it), so no blank is added to make a text reach further.
#pragma once

#include "window_geometry.h"

inline constexpr const char* kTextContinueSolving = "Continue Solving Puzzle...          ";
inline constexpr const char* kTextChooseShowSolution = "Choose Show Solution for Results    ";
inline constexpr const char* kTextSolving = "Solving...                           ";
inline constexpr const char* kTextShowingSolution = "Showing Solution...               ";
inline constexpr const char* kTextSearchStopped = "Solution Search Stopped           ";
inline constexpr const char* kTextDisplayStopped = "Solution Display Stopped      ";
inline constexpr const char* kTextSolved = "Puzzle Solved!             ";
inline constexpr const char* kFormatSteps = "Number of steps = %d";
inline constexpr const char* kFormatExpanded = "Num = %d";
// The step number, as a replay tick writes it and as a step by hand does.
inline constexpr const char* kFormatStepNumberReplay = "Solution Step Number %d          ";
inline constexpr const char* kFormatStepNumber = "Solution Step Number %d";

inline constexpr const char* kTextFileSaved = "Solution File Was Saved.           ";
inline constexpr const char* kTextFileNotSaved = "Solution File could not be Saved    ";
inline constexpr const char* kTextFileRetrieved = "Solution File  retrieved   ";
inline constexpr const char* kTextFileNotRetrieved = "Solution File could not be retrieved";

// What a screen reader is told besides the texts: the name of each place where texts are
// written, and in words what the picture of boards shows.
inline constexpr const char* kPlaceStatus = "Status";
inline constexpr const char* kPlaceResult = "Result";
inline constexpr const char* kPlaceFileLine = "Solution file";
inline constexpr const char* kPlaceCounter = "Positions taken up";
inline constexpr const char* kPlaceStepNumber = "Solution step";
// The picture's keys, as its help: Orca 48 reads it with the name whenever the picture
// takes the focus, so it is short.
inline constexpr const char* kPictureHelp = "Left, Right, Home, End, Page Up, Page Down move; Space reads; Escape stops.";
// The picture's name: what it shows and what runs, a few words.
inline constexpr const char* kPictureBlank = "No boards shown";
inline constexpr const char* kNameSearchNotStarted = "Search not started, earlier boards shown";
inline constexpr const char* kStateRunning = "running";
inline constexpr const char* kStateStopped = "stopped";
// A board told square by square, when asked.
inline constexpr const char* kWholeTakenUp = "Position taken up: ";
// The words for a board shown: its move, or what it is where it is not one move.
inline constexpr const char* kWordsNoSingleMove = "not one move from the board before";
inline constexpr const char* kWordsNotAPosition = "not a position of this puzzle";
inline constexpr const char* kWordsNoBoard = "no board to show.";
inline constexpr const char* kWordsPassedOver = " passed over: ";
inline constexpr const char* kWordsSolutionBoard = "Board of the solution";
// Spoken while a replay runs, about once a second.
inline constexpr const char* kAnnouncementReplayProgress = "Step %d.";
// Spoken when a run starts or stops without a text of its own (a button or a key), and
// when a replay ends; these and a stop text are followed by where the run stopped.
inline constexpr const char* kAnnouncementSearchRunning = "Search running.";
inline constexpr const char* kAnnouncementSearchPaused = "Search paused";
inline constexpr const char* kAnnouncementReplayPaused = "Replay paused";
inline constexpr const char* kAnnouncementReplayEnded = "Replay ended";
inline constexpr const char* kAnnouncementReset = "Search reset, no positions taken up.";
