// Files, directories and paths. "/" separates; "\" counts as a separator too.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/string.h"

bool FileExists(const String& path);  // also true for a directory
bool DirectoryExists(const String& path);
std::int64_t FileSize(const String& path);  // -1 when missing
int DeleteFile(const String& path);         // 0 on success
// Copies, replacing an existing target; written through a temporary file so
// that a failure never leaves half a file. 0 on success.
int CopyFile(const String& source, const String& target);
// For the program's end, when copy threads are left to end with it: deletes
// the temporary files of copies still being written (their targets stay as
// they were), and those copies and every later one fail with ECANCELED
// without making a file. It waits for no copy, only for one that is just
// renaming its file into place.
void AbandonFileCopies();
// A new, empty file of a name no other file has, in the directory of path
// ("path.tmp-" and six characters): the place to write a file that is to
// replace path whole. The null text when it cannot be made.
String CreateTemporaryBeside(const String& path);
// Moves a temporary file over path, giving it the permissions path had: the
// file is synced before the rename and its folder after it (when the folder
// can be opened), so a power cut leaves the old file or the new one, and the
// temporary files that killed saves of path left behind are deleted (never
// one that a running save, here or in another program, still holds). The
// temporary file is deleted when that fails. 0 on success.
int ReplaceWithTemporary(const String& temporary, const String& path);
// Moves a file that cannot be read aside, as "path.damaged" (or
// "path.damaged-2" and on when that is taken), so that nothing is written
// over it. The new name, or the null text when it cannot be moved.
String SetAsideDamagedFile(const String& path);
// Where a save of path writes: the file a symbolic link names, so that the
// replacing rename updates it instead of replacing the link; path itself
// otherwise, or when the link cannot be followed.
String SaveTarget(const String& path);
// Creates every missing level; 0 on success (also when it exists).
int CreateDirectoryPath(const String& path);

String FullPath(const String& name);  // qualified against the current directory
String CurrentDrive();                // always empty: there are no drive letters
String CurrentDirectory(const String& drive = String());  // with a trailing "/"
String BootDrive();                   // empty: the root is the boot drive

String PathDrive(const String& path);      // empty
String PathDirectory(const String& path);  // "/logs/comm.log" -> "/logs", "/x" -> ""
String PathFileName(const String& path);   // text after the last "/", "\" or ":"
String PathBaseName(const String& path);   // that, cut at its last "."
String PathExtension(const String& path);  // from the last "." of the file name, or empty

// Files (not directories) of a directory whose names match a mask with "*"
// and "?", without regard to case, sorted without regard to case.
std::vector<String> FindFiles(const String& directory, const String& mask);
bool MaskMatches(const String& name, const String& mask);  // case-insensitive

// A name in a directory found without regard to case ("quorvant.ins" for
// "QUORVANT.INS"); the name as given when none matches.
String ResolveNameIgnoringCase(const String& directory, const String& name);

// Directory of the running program, with a trailing "/".
String ProgramDirectory();
