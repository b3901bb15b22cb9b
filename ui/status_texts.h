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
inline constexpr const char* kPictureBlank = "No boards shown";
inline constexpr const char* kPictureHelp =
    "Left starts or stops the search, Right takes one step. Once solved, Right and Left step "
    "through the solution, Home and End show its first and last position, Page Up and Page Down "
    "go ten back or forward. Escape or any of these keys stops a search or replay. F10 opens "
    "the File menu.";
inline constexpr const char* kPictureSearchStep =
    "Search, %d positions taken up: the last one large, its predecessor above it, the new positions it gave below";
inline constexpr const char* kPictureSolutionStep = "Solution position %d of %d";
// Spoken for a position shown by hand: its number as the window shows it, and its move.
inline constexpr const char* kAnnouncementStep = "Step %d of %d: %s.";
inline constexpr const char* kWordsNoSingleMove = "not one move from the board before";
// Spoken for a step of the search taken by hand: the counter as shown, and what it did.
inline constexpr const char* kAnnouncementSearchStep = "Num = %d: %s.";
// Spoken while a replay runs, about once a second.
inline constexpr const char* kAnnouncementReplayProgress = "Step %d.";
// Spoken when a run starts or stops without a text of its own (a button or a key), and
// when a replay ends; these and a stop text are followed by where the run stopped. Each
// piece spoken ends a sentence or runs on into the next.
inline constexpr const char* kAnnouncementSearchRunning = "Search running.";
inline constexpr const char* kAnnouncementSearchPaused = "Search paused";
inline constexpr const char* kAnnouncementReplayPaused = "Replay paused";
inline constexpr const char* kAnnouncementReplayEnded = "Replay ended";
inline constexpr const char* kAnnouncementAtPositions = "at %d positions.";
inline constexpr const char* kAnnouncementAtStep = "at step %d of %d: %s.";
// The picture told at length: what runs, then the board in words.
inline constexpr const char* kDetailsSearchRunning = "Search running.";
inline constexpr const char* kDetailsSearchIdle = "Search not running.";
inline constexpr const char* kDetailsReplayRunning = "Replay running.";
inline constexpr const char* kDetailsReplayIdle = "Replay not running.";
inline constexpr const char* kDetailsTakenUp = " Position taken up: ";
inline constexpr const char* kDetailsBoardShown = " Board shown: ";
