/*
 * Maps file names written with either slash to native paths, falling back to the program's data
 * directory for names that start with the data component. That directory is worked out once from
 * where the executable lies, and an empty path means there is none.
 */
#include "platform/file_name.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The first component the program's own data files are named under.
constexpr std::string_view DataComponent = "data";

bool Exists(const fs::path& path) {
    // Taking an error code keeps this from throwing; a path that cannot be examined counts as
    // absent.
    std::error_code error;
    return fs::exists(path, error);
}

bool IsDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

[[maybe_unused]] bool SameDirectory(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

} // namespace

std::string Quoted(std::string_view name) {
    return '"' + std::string(name) + '"';
}

std::string NativeFileName(std::string_view name, const fs::path& dataDirectory) {
    std::string native(name);
    std::replace(native.begin(), native.end(), '\\', '/');
    const fs::path path(native);
    // A file reachable under the name as given wins over one in the data directory.
    if (dataDirectory.empty() || path.is_absolute() || Exists(path))
        return native;
    auto component = path.begin();
    if (component == path.end() || *component != DataComponent || ++component == path.end())
        return native;
    // The leading component is replaced, not kept: data\maps\a.txt with the directory /opt/d
    // becomes /opt/d/maps/a.txt, used only if it exists.
    fs::path inData = dataDirectory;
    for (; component != path.end(); ++component)
        inData /= *component;
    return Exists(inData) ? inData.string() : native;
}

std::string NativeFileName(std::string_view name) {
    return NativeFileName(name, ProgramDataDirectory());
}

fs::path DataDirectoryBeside(const fs::path& executableDirectory) {
    // For an executable in /opt/app/bin this looks under /opt/app/share.
    const fs::path installed = executableDirectory / ".." / "share" / "vorrix";
    if (IsDirectory(installed))
        return installed.lexically_normal();
#if defined(VORRIX_BUILD_DIR) && defined(VORRIX_SOURCE_DATA_DIR)
    if (SameDirectory(executableDirectory, VORRIX_BUILD_DIR) && IsDirectory(VORRIX_SOURCE_DATA_DIR))
        return VORRIX_SOURCE_DATA_DIR;
#endif
    return {};
}

const fs::path& ProgramDataDirectory() {
    static const fs::path directory = [] {
        std::error_code error;
        // If the link cannot be read the path stays empty, which turns the data fallback off.
        const fs::path executable = fs::read_symlink("/proc/self/exe", error);
        return error ? fs::path() : DataDirectoryBeside(executable.parent_path());
    }();
    return directory;
}
