// How long libqpdf takes to open a 20,000-page PDF with a classic cross-reference table (through
// the held file, and by name with libqpdf's own reading), and the whole planning of --standard on
// it (open, trailer, catalog, preferences, the revision's bytes; the read-back of the planned
// revision is a second open, made while the input is copied), against reading the same file once
// through the file layer.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <qpdf/QPDF.hh>

#include "files/ExclusiveFile.h"
#include "standard/HeldFileSource.h"
#include "standard/StandardPlan.h"

namespace fs = std::filesystem;

namespace {

constexpr int Pages = 20000;

// A PDF of `pages` pages, each with a small content stream, and a classic table.
std::string ManyPages(int pages)
{
    std::string pdf = "%PDF-1.7\n", kids;
    std::vector<std::size_t> offsets;
    auto object = [&](const std::string& value) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + value + "\nendobj\n";
    };
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    object("<</Type /Catalog /Pages 2 0 R /ViewerPreferences <</FitWindow true>>>>");
    object("<</Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "]>>");
    for (int i = 0; i < pages; ++i) {
        const std::string data = "BT /F1 12 Tf 72 720 Td (Page " + std::to_string(i) + ") Tj ET";
        object("<</Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " +
               std::to_string(4 + 2 * i) + " 0 R>>");
        object("<</Length " + std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream");
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    return pdf + "trailer\n<</Size " + std::to_string(offsets.size() + 1) +
           " /Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

const std::string& ManyPagesFile()
{
    static const std::string path = [] {
        const std::string name = (fs::temp_directory_path() / "velmoria-bench-pages.pdf").string();
        std::ofstream(name, std::ios::binary) << ManyPages(Pages);
        return name;
    }();
    return path;
}

TExclusiveFile Open(benchmark::State& state)
{
    TFileResult<TExclusiveFile> file = TExclusiveFile::OpenForReading(ManyPagesFile());
    if (!file)
        state.SkipWithError("cannot open the benchmark's file");
    return std::move(*file);
}

void StandardReadFile(benchmark::State& state)
{
    std::vector<char> block(256 * 1024);
    for (auto _ : state) {
        TExclusiveFile file = Open(state);
        while (file.Read(block.data(), block.size()).value_or(0) > 0) {
        }
    }
}
BENCHMARK(StandardReadFile)->Unit(benchmark::kMillisecond);

void StandardOpen(benchmark::State& state)
{
    for (auto _ : state) {
        TExclusiveFile file = Open(state);
        QPDF pdf;
        pdf.processInputSource(std::make_shared<THeldFileSource>(file, *file.Size()));
        benchmark::DoNotOptimize(pdf.getRoot().getKey("/ViewerPreferences").isDictionary());
    }
}
BENCHMARK(StandardOpen)->Unit(benchmark::kMillisecond);

// libqpdf's own file reading, for comparison with the held file above.
void StandardOpenByName(benchmark::State& state)
{
    for (auto _ : state) {
        QPDF pdf;
        pdf.processFile(ManyPagesFile().c_str());
        benchmark::DoNotOptimize(pdf.getRoot().getKey("/ViewerPreferences").isDictionary());
    }
}
BENCHMARK(StandardOpenByName)->Unit(benchmark::kMillisecond);

void StandardPlan(benchmark::State& state)
{
    for (auto _ : state) {
        TExclusiveFile file = Open(state);
        benchmark::DoNotOptimize(PlanStandard(file, {}).revision.size());
    }
}
BENCHMARK(StandardPlan)->Unit(benchmark::kMillisecond);

} // namespace
