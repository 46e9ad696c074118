#pragma once
// Heap allocations made by the benchmark program so far (every operator new counts), to show that
// per-frame work allocates nothing.
long HeapAllocations();
