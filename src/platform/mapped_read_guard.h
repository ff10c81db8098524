#pragma once
// Keeps a read of a mapped source map from ending the program when the file
// shrinks under its mapping (truncated, or copied over while a pass reads it).
// The system signals SIGBUS for a page of a mapping that lies wholly past the
// file's end; the handler puts a page of zeros in its place and the read is done
// again on those zeros, so the pass goes on with zeros past the file's new end.
// A fault on a page that the file holds again (a copy over the tile has written
// it anew since the fault) is read again; one that keeps coming on a page the
// file holds is a failing read of the device: it gets zeros too, so the read can
// finish, and is marked failed, for the reader to end the run with "Device I/O
// error". Faults elsewhere, and SIGBUS sent by
// another process, go to the handler that was in place before (the terminal's
// crash handler, or the default action).
#include <cstdint>

// Guards the mapping of length bytes at start, which shows the file open as fd
// from file_offset on; installs the handler when it is not in place. False when
// every slot is taken: the caller then reads the file without a mapping.
bool guard_mapping(const void* start, int64_t length, int fd, int64_t file_offset);
void unguard_mapping(const void* start);
// Whether a page of the mapping at start was replaced by zeros since it was
// guarded or last asked; asking clears it.
bool take_mapping_patched(const void* start);
// Whether a read of the mapping at start failed on a page that the file holds.
bool mapped_read_failed(const void* start);
