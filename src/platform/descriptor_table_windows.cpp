#include "platform/descriptor_table.h"

// The C run-time's table of descriptors grows without such a wait.
void reserve_descriptor_table(int /*descriptors*/) {}
