#pragma once
// The indexed cell engine's benchmarks (bench_engine.cpp).

// Registers them; called after the whole-tile runs are registered.
void register_engine_benchmarks();
