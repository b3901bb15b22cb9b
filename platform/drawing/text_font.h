// SPDX-License-Identifier: MIT
// The one font of every text the program writes.
#pragma once

#include <QFont>

// A narrow sans-serif face: the longest status text, written 400 pixels in, still
// ends well inside the window, at a readable size and with the face's own blank width.
QFont TextFont();
