#include "driver/run_program.h"

int main() { return run_program(); }
