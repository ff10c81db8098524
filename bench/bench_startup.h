#pragma once
// The program's start in the benchmark, beside its floor in the same run:
//   startup  `dcw2dmf --version` as a process (what every command pays before
//            its work), interleaved with /bin/true (the floor: starting any
//            process on this machine) and `dcw2dmf import --help` (the start
//            of a command that loads the GDAL module and GDAL's libraries);
//            for each the mean and the fastest wall time (version_ms,
//            version_fastest_ms, ...) and the mean processor time (..._cpu_ms)
//            of 100 runs an iteration.
void register_startup_benchmarks();
