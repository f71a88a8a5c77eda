// The baseline of bench/standard-objects: one libqpdf open of a file in process, to its catalog's
// viewer preferences, as a program on libqpdf (pikepdf, say) opens a file. Prints the median of
// ROUNDS opens in seconds.
//
// Usage: velmoria_library_open FILE [ROUNDS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const int rounds = argc > 2 ? std::stoi(argv[2]) : 1;
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        QPDF pdf;
        pdf.processFile(argv[1]);
        pdf.getRoot().getKey("/ViewerPreferences").isDictionary();
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%.6f\n", seconds[seconds.size() / 2]);
    return 0;
}
