/*
 * Derives a path's directory and finds the file a save should write to, following symbolic links.
 */
#include "engine/file_paths.h"

#include <filesystem>
#include <system_error>

#include "kit/files.h"

String DirectoryOfPath(const String& path) {
    if (path.IsEmpty()) {
        const String current = CurrentDirectory();
        return current.Left(current.Length() - 1);  // without its final "/"
    }
    const String full = FullPath(path);
    return PathDrive(full) + PathDirectory(full);
}

String SaveTarget(const String& path) {
    std::error_code error;
    const std::filesystem::path given(path.Std());
    // symlink_status looks at the link itself, where status would follow it. A missing file is no
    // link and returns unchanged.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(given, error))) return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(given, error);
    return error ? path : String(target.string());
}
