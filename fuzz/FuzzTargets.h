#pragma once
// One entry per reader of outside data. Each target feeds the bytes to the real reader exactly as
// the game would meet them (a file in the data or content folder, or a reply text), then checks
// what must hold afterwards: nothing crashes, hangs or leaks, and what was read is usable.
#include <cstddef>
#include <cstdint>
#include <span>

struct FuzzTarget {
    const char* name;
    void (*run)(const uint8_t* data, size_t size);
};

std::span<const FuzzTarget> FuzzTargets();
const FuzzTarget* FindFuzzTarget(const char* name);
/// A private data folder and a world to load into; call once before the first input.
void FuzzSetUp();
