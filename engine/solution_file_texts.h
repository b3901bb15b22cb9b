// SPDX-License-Identifier: MIT
// The texts Save and Open write on the window, as they stand.
#pragma once

inline constexpr const char* kTextFileNotOpened = "solfile.puz could not be opened.";
inline constexpr const char* kTextSolvedByProgram = "Puzzle was solved by program";
inline constexpr const char* kTextFileNotRead = "solfile.puz wasn't opened for read.";
inline constexpr const char* kFormatUploadedLength = "Uploaded Length = %d";
