/*
 * Turns a failed range check into the fatal error kOverflow.
 */
#include "format/integer_conversion.h"

#include "platform/fatal_error.h"

void raise_conversion_overflow() { raise_fatal(kOverflow); }
