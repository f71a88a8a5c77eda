#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "files/PathText.h"

// A fresh folder for one test, removed with everything in it afterwards.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    // The path of `name` inside the folder, as UTF-8 path text.
    std::string Path(std::string_view name) const;

private:
    std::filesystem::path root_;
};

void WriteFile(const std::string& path, std::string_view content);
std::string ReadFile(const std::string& path);
