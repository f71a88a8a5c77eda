#include "tests/TempDir.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stdlib.h>

TTempDir::TTempDir()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmoria-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
}

TTempDir::~TTempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string TTempDir::Path(std::string_view name) const { return (root_ / name).string(); }

TBytes ToBytes(std::string_view text) { return TBytes(text.begin(), text.end()); }

void WriteFile(const std::string& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
