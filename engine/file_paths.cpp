/*
 * Reduces a path to drive plus directory, qualifying relative ones first.
 */
#include "engine/file_paths.h"

#include "kit/files.h"

String DirectoryOfPath(const String& path) {
    if (path.IsEmpty()) {
        const String current = CurrentDirectory();
        // In the root, "/" becomes the empty text.
        return current.Left(current.Length() - 1);  // without its final "/"
    }
    const String full = FullPath(path);
    return PathDrive(full) + PathDirectory(full);
}
