// Parses a generated module of about 10,000 lines through the PascalScript
// grammar and prints lines per second, by the wall clock and by the
// process's own CPU time (steadier on a busy machine). Each round starts
// from a fresh parser, as a compile does. Then it times whole compiles
// (the walk, the declaration pass and the executable nodes) of the runnable
// module of the same size, each into a fresh script. Run from a release build:
//   build-release/engine/bench/parse_bench [lines] [rounds]
// With --write it only writes a runnable module of that shape to a file,
// for timing whole compiles from the command line, or with --write-project
// one that also loads as a module of a project:
//   build-release/engine/bench/parse_bench --write[-project] FILE [lines]
#include "engine/bench/module_generator.h"
#include "engine/front/il_parser.h"
#include "engine/script.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string_view>
#include <vector>

namespace {

double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int count_elements(const veltran::TfsILElement& root) {
    int count = 0;
    std::vector<const veltran::TfsILElement*> pending{&root};
    while (!pending.empty()) {
        const veltran::TfsILElement* item = pending.back();
        pending.pop_back();
        ++count;
        for (const veltran::TfsILElement& child : *item)
            pending.push_back(&child);
    }
    return count;
}

struct TBest {
    double wall = 1e9, cpu = 1e9;
};

// The best wall and CPU times of `rounds` calls of `step`, each after an
// untimed call of `setup`; false when a step fails.
template <class TSetup, class TStep>
bool best_of(int rounds, TBest& best, TSetup setup, TStep step) {
    for (int round = 0; round < rounds; ++round) {
        setup();
        const auto wall_start = std::chrono::steady_clock::now();
        const double cpu_start = cpu_seconds();
        if (!step()) return false;
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_start;
        best.wall = std::min(best.wall, wall.count());
        best.cpu = std::min(best.cpu, cpu_seconds() - cpu_start);
    }
    return true;
}

int write_module(const char* path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (file.flush()) return 0;
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace veltran;
    const std::string_view mode = argc > 2 ? argv[1] : "";
    if (mode == "--write" || mode == "--write-project") {
        const int lines = argc > 3 ? std::atoi(argv[3]) : 10000;
        return write_module(argv[2], mode == "--write" ? GenerateRunnableModule(lines)
                                                       : GenerateProjectModule(lines));
    }
    const int lines = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    const std::string module = GenerateModule(lines);
    const auto line_count = std::count(module.begin(), module.end(), '\n');

    int elements = 0;
    TBest walk;
    const bool walked = best_of(
        rounds, walk, [] {},
        [&] {
            TfsILParser parser;
            parser.SelectLanguage("PascalScript");
            if (!parser.MakeILScript(module)) {
                std::fprintf(stderr, "generated module fails: %s at %s\n",
                             parser.ErrorMsg().c_str(), parser.ErrorPos().c_str());
                return false;
            }
            elements = count_elements(parser.ILTree().Root());
            return true;
        });
    if (!walked) return 1;
    const auto per_second = [&](double seconds) {
        return static_cast<double>(line_count) / seconds;
    };
    std::printf("MakeILScript: %ld lines, %zu bytes, IL of %d elements, best of %d rounds:\n"
                "  wall %.2f ms, %.0f lines per second\n"
                "  cpu  %.2f ms, %.0f lines per second\n",
                static_cast<long>(line_count), module.size(), elements, rounds, walk.wall * 1e3,
                per_second(walk.wall), walk.cpu * 1e3, per_second(walk.cpu));

    const std::string runnable = GenerateRunnableModule(lines);
    TBest compile;
    std::unique_ptr<TfsScript> script;
    const auto fresh_script = [&] {
        script.reset(); // freeing the last round's program is not part of a compile
        script = std::make_unique<TfsScript>();
        script->Parent = fsGlobalUnit();
        script->SetLines(runnable);
    };
    const bool compiled = best_of(rounds, compile, fresh_script, [&] {
        if (script->Compile()) return true;
        std::fprintf(stderr, "runnable module fails: %s at %s\n", script->ErrorMsg().c_str(),
                     script->ErrorPos().c_str());
        return false;
    });
    if (!compiled) return 1;
    std::printf("Compile (runnable module of %d lines), best of %d rounds:\n"
                "  wall %.2f ms, cpu %.2f ms\n",
                lines, rounds, compile.wall * 1e3, compile.cpu * 1e3);
    return 0;
}
