// SPDX-License-Identifier: MIT
// The pace of the screen, one constant for all that keeps to it.
#pragma once

// A frame of a 60 Hz display, in milliseconds: the screen shows a new picture at most
// this often, so drawing is sent to it at this pace, and a faster timer wakes at it.
constexpr int kFrameMs = 16;
