/*
 * Gives a test its own folder under the system's temporary directory and reads and writes whole
 * files. The constructor makes the folder, Path names files inside it, and the destructor deletes
 * the tree.
 */
#include "tests/TempDir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

TTempDir::TTempDir()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate =
            std::filesystem::temp_directory_path() / ("velmoria-test-" + std::to_string(random()));
        // False means the name is already taken, so another random one is tried; other errors
        // throw.
        if (std::filesystem::create_directory(candidate)) {
            root_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TTempDir::~TTempDir()
{
    // With an error code, a failed removal is not thrown from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string TTempDir::Path(std::string_view name) const { return TextOf(root_ / PathOf(name)); }

void WriteFile(const std::string& path, std::string_view content)
{
    std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Covers a failed open too, since writing to an unopened stream leaves it failed.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(PathOf(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
