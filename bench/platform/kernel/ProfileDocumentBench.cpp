// Parsing a profile file and finding a key in it, on WIN.INI of 4 KB, 64 KB and 10 MB:
// parsing grows with the file, a lookup in a parsed file does not.
#include "bench/platform/kernel/ProfileBenchFiles.h"
#include "platform/kernel/ProfileDocument.h"
#include "platform/kernel/ProfileEdit.h"

#include <benchmark/benchmark.h>

namespace velmora {
namespace {

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(4 * 1024)->Arg(64 * 1024)->Arg(10 * 1024 * 1024)->Unit(benchmark::kMicrosecond);
}

void ParseDocument(benchmark::State& state)
{
    std::string content = bench::WinIniOfSize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ProfileDocument(content));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
}
BENCHMARK(ParseDocument)->Apply(Sizes);

void FindKey(benchmark::State& state)
{
    ProfileDocument document(bench::WinIniOfSize(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        const ProfileDocument::Section* section = document.FindSection("velmora");
        benchmark::DoNotOptimize(document.FindKey(*section, "last"));
    }
}
BENCHMARK(FindKey)->Apply(Sizes);

// The new content of one changed value: a copy of the bytes around it.
void SpliceValue(benchmark::State& state)
{
    ProfileDocument document(bench::WinIniOfSize(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(SetProfileValue(document, "windows", "beep", "NO"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.Content().size()));
}
BENCHMARK(SpliceValue)->Apply(Sizes);

} // namespace
} // namespace velmora
