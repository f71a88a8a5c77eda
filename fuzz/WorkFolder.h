#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// A fuzz target's own folder in the system's temporary folder, removed when the process ends. Its
// name is drawn at random until it is new, so that targets running at once (libFuzzer's jobs,
// ctest's) never share one, on every platform.
class TWorkFolder {
public:
    TWorkFolder()
    {
        std::random_device random;
        const std::filesystem::path parent = std::filesystem::temp_directory_path();
        do
            path_ = parent / ("velmoria-fuzz-" + std::to_string(random()));
        while (!std::filesystem::create_directory(path_));
    }
    ~TWorkFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
