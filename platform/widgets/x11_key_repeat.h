// SPDX-License-Identifier: MIT
// How a held key comes from an X server.
#pragma once

// Asks the X server, where the program runs on one, to repeat a held key as presses alone
// (XKB's detectable auto-repeat) rather than as a release and a press each time, for this
// program's connection. A press of a key that is already down is then a repeat, whatever
// way the events take on to the window: a screen reader's bridge sends them on without
// their time, so the time cannot tell. Nothing happens on other window systems.
void AskForRepeatsAsPresses();
