#pragma once

// Registers bench_controller's heap benchmarks (controllermemory.cpp).
void registerControllerMemoryBenchmarks();
