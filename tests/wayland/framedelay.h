// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// Linked into a Wayland test, this holds back the next of the compositor's answers to a window's
// frame that Qt's Wayland client handles off the main thread, for a while before it is handled:
// the moment in which a window that goes races that handling, a few microseconds on a real
// desktop, then lasts as long as the test needs to act inside it.
extern "C" {
// The next such answer waits `ms` milliseconds before it is handled; 0 holds back none.
void rosequill_hold_frame_answers(int ms);
// Whether an event is being held back right now.
int rosequill_frame_answer_held();
// How many have been held back so far.
int rosequill_frame_answers_held_so_far();
}
