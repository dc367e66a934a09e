#include "platform/pictures_folder.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Environment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// A folder the desktop names: there already, or made now when its parent folder is there.
bool IsOrBecomesFolder(const fs::path& path) {
    if (!path.is_absolute())
        return false;
    if (IsFolder(path))
        return true;
    std::error_code error;
    if (fs::exists(path, error) || !IsFolder(path.parent_path()))
        return false;
    fs::create_directory(path, error);
    return IsFolder(path); // also when someone else made it at the same moment
}

// The value of the key's line in user-dirs.dirs: KEY="$HOME/Pictures" or an absolute path in
// double quotes, as the desktop's own tool writes it.
std::optional<fs::path> UserDirsFolder(std::string_view userDirsKey,
                                       const std::optional<std::string>& home) {
    fs::path config;
    if (const auto configHome = Environment("XDG_CONFIG_HOME"))
        config = *configHome;
    else if (home)
        config = fs::path(*home) / ".config";
    else
        return std::nullopt;
    std::ifstream file(config / "user-dirs.dirs");
    const std::string key = std::string(userDirsKey) + "=\"";
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(key) || !line.ends_with('"'))
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.starts_with("$HOME/") && home)
            return fs::path(*home) / value.substr(6);
        if (value.starts_with('/'))
            return fs::path(value);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

fs::path UserFolder(const TUserFolderKind& kind) {
    if (const auto named = Environment(kind.Variable); named && IsOrBecomesFolder(*named))
        return *named;
    const std::optional<std::string> home = Environment("HOME");
    if (const auto listed = UserDirsFolder(kind.UserDirsKey, home);
        listed && IsOrBecomesFolder(*listed))
        return *listed;
    if (home && IsFolder(fs::path(*home) / kind.InHome))
        return fs::path(*home) / kind.InHome;
    std::error_code error;
    const fs::path working = fs::current_path(error);
    return error ? fs::path(".") : working;
}

fs::path PicturesFolder() {
    return UserFolder(PicturesFolderKind);
}

fs::path VideosFolder() {
    return UserFolder(VideosFolderKind);
}
