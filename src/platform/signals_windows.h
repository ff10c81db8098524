#pragma once
// What the Windows forms of the platform share about console control events.
#include <windows.h>

// The event that a control event (or a change of the window's size) sets, to
// wake the key wait; null when the handler is not installed.
HANDLE console_wake_event();
// The key wait saw the window's size change: take_resize answers true once, and
// the wait is woken as by a signal.
void note_console_resize();
