// Throughput of the direction patch: the rule alone, byte by byte and in blocks, the search for
// "<<" through each vector path, and a whole run against a plain buffered copy of the same file
// in the same process.
//
// VELMORIA_BENCH_BYTES sets the size of the file for the whole-run pair (default 1 GiB). The
// file is made once in the temporary folder and read from the page cache.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/PdfLikeInput.h"
#include "patch/BracketScan.h"
#include "patch/DirectionPatch.h"
#include "patch/PatchFile.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::uint8_t>& Sample()
{
    static const std::vector<std::uint8_t> sample = PdfLikeBytes(16 << 20, 1);
    return sample;
}

void FeedPerByte(benchmark::State& state)
{
    const auto& input = Sample();
    std::size_t written = 0;
    for (auto _ : state) {
        TDirectionPatch patch([&](const std::uint8_t*, std::size_t length) { written += length; });
        for (std::uint8_t b : input)
            patch.Feed(b);
    }
    benchmark::DoNotOptimize(written);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(FeedPerByte)->Unit(benchmark::kMillisecond);

void FeedBlocks(benchmark::State& state)
{
    const auto& input = Sample();
    const auto block = static_cast<std::size_t>(state.range(0));
    std::size_t written = 0;
    for (auto _ : state) {
        TDirectionPatch patch([&](const std::uint8_t*, std::size_t length) { written += length; });
        for (std::size_t at = 0; at < input.size(); at += block)
            patch.Feed(input.data() + at, std::min(block, input.size() - at));
    }
    benchmark::DoNotOptimize(written);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(FeedBlocks)->Arg(4096)->Arg(256 * 1024)->Unit(benchmark::kMillisecond);

// The search for "<<" alone, through each path the processor has, over 128 KiB blocks.
void ScanPath(benchmark::State& state)
{
    const auto path = static_cast<TScanPath>(state.range(0));
    if (!ScanPathAvailable(path)) {
        state.SkipWithError("not available on this processor");
        return;
    }
    const auto& input = Sample();
    constexpr std::size_t Block = 128 * 1024;
    std::size_t found = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < input.size(); at += Block) {
            const std::uint8_t* end = input.data() + std::min(at + Block, input.size());
            for (const std::uint8_t* p = input.data() + at; p != end; ++p) {
                p = FindBrackets(path, p, end);
                if (p == end)
                    break;
                ++found;
            }
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(ScanPath)
    ->ArgName("path")
    ->Arg(static_cast<int>(TScanPath::Bytes))
    ->Arg(static_cast<int>(TScanPath::Sse2))
    ->Arg(static_cast<int>(TScanPath::Avx2))
    ->Unit(benchmark::kMillisecond);

struct TFiles {
    std::string input = (fs::temp_directory_path() / "velmoria-bench-in.pdf").string();
    std::string output = (fs::temp_directory_path() / "velmoria-bench-out.pdf").string();
    std::int64_t size = 0;

    TFiles()
    {
        const char* bytes = std::getenv("VELMORIA_BENCH_BYTES");
        size = bytes ? std::atoll(bytes) : std::int64_t{1} << 30;
        if (!fs::exists(input) || static_cast<std::int64_t>(fs::file_size(input)) != size)
            WritePdfLikeFile(input, size);
    }
};

const TFiles& Files()
{
    static const TFiles files;
    return files;
}

// What `cat in > out` does: read and write the same buffer, 128 KiB at a time.
void PlainCopy(benchmark::State& state)
{
    const TFiles& files = Files();
    std::vector<char> buffer(128 * 1024);
    for (auto _ : state) {
        const int in = ::open(files.input.c_str(), O_RDONLY | O_CLOEXEC);
        const int out =
            ::open(files.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (ssize_t got; (got = ::read(in, buffer.data(), buffer.size())) > 0;) {
            if (::write(out, buffer.data(), static_cast<std::size_t>(got)) != got)
                std::abort();
        }
        ::close(in);
        ::close(out);
    }
    state.SetBytesProcessed(state.iterations() * files.size);
}

void WholeRun(benchmark::State& state)
{
    const TFiles& files = Files();
    for (auto _ : state)
        PatchFile(files.input, files.output,
                  {.ProcessMessages = [] {}, .ShowMessage = [](const std::string&) {}});
    state.SetBytesProcessed(state.iterations() * files.size);
}

// Alternating, so that both see the same state of the machine.
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);
BENCHMARK(WholeRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
