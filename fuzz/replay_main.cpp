// Replays committed fuzz corpora once, without fuzzing: motocross_fuzz_replay TARGET DIR...
// Built with the normal compilers, so every test build (and its sanitizers) runs every case.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzTargets.h"

// Exits with 2 for bad arguments or an unknown target, 1 when no case was found and 0 otherwise. A
// failed check aborts inside the target, so the final count is printed only when every case
// passed.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET CORPUS_DIR...\n", argv[0]);
        return 2;
    }
    const FuzzTarget* target = FindFuzzTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    FuzzSetUp();
    int cases = 0;
    for (int i = 2; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i]))
            if (entry.is_regular_file()) files.push_back(entry.path());
        // Directory order is unspecified; sorting makes each folder replay in the same order every
        // time.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++cases;
        }
    }
    // A wrong or empty folder must not count as a pass, since nothing would have been tested.
    if (cases == 0) {
        std::fprintf(stderr, "%s: the corpus is empty\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d cases replayed\n", argv[1], cases);
    return 0;
}
