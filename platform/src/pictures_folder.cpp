/*
 * Chooses the folder for pictures, taking the first answer from the environment, the desktop's
 * user-dirs.dirs, Pictures in the home folder and the working directory. A folder named in the
 * environment is taken as it stands; the next two must exist. Nothing is created here.
 */
#include "platform/pictures_folder.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace {

// A variable set to nothing counts as not set.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

// With the error code, a path that cannot be examined is simply no folder instead of an exception.
bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The value of the XDG_PICTURES_DIR line in user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures" or
// an absolute path in double quotes, as the desktop's own tool writes it.
std::optional<std::filesystem::path> UserDirsPictures(const std::optional<std::string>& home) {
    std::filesystem::path config;
    if (const auto configHome = Environment("XDG_CONFIG_HOME"))
        config = *configHome;
    else if (home)
        config = std::filesystem::path(*home) / ".config";
    else
        return std::nullopt;
    std::ifstream file(config / "user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(key) || !line.ends_with('"'))
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // Cutting off all six characters of "$HOME/" leaves a relative path; with its slash kept,
        // the / operator would drop the home folder.
        if (value.starts_with("$HOME/") && home)
            return std::filesystem::path(*home) / value.substr(6);
        if (value.starts_with('/'))
            return std::filesystem::path(value);
        // The first line with the key decides; a value of any other form ends the search.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path PicturesFolder() {
    if (const auto named = Environment("XDG_PICTURES_DIR"))
        return *named;
    const std::optional<std::string> home = Environment("HOME");
    if (const auto listed = UserDirsPictures(home); listed && IsFolder(*listed))
        return *listed;
    if (home && IsFolder(std::filesystem::path(*home) / "Pictures"))
        return std::filesystem::path(*home) / "Pictures";
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : working;
}
