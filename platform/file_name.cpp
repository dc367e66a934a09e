/*
 * Converts backslashes in a copy; forward slashes and the caller's text stay unchanged.
 */
#include "platform/file_name.h"

#include <algorithm>

std::string NativeFileName(std::string_view name) {
    std::string native(name);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}
