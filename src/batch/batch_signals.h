#pragma once
// Ctrl+C (SIGINT), SIGTERM and SIGHUP during a batch: remembered, so that every
// job stops after its current cell and the files are flushed and closed.
void install_batch_signals();
// The first terminating signal caught since the install, or 0.
int batch_signal_caught();
// Puts the earlier handlers back.
void remove_batch_signals();
