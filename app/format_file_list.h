// The format-file list of the File page: one record per report format file
// of the current directory, with the statistics of its log.
#pragma once

#include <atomic>

#include "kit/image.h"
#include "kit/string.h"
#include "kit/window.h"

// A record of the list is the container's record (the type only names it).
struct FormatFileRecord;

void InitFormatFileColumnSlots();  // the five column slots empty
void SetupFormatFileColumns();
void FreeFormatFileColumns();
void ClearFormatFileList();
void MarkCurrentFormatFile();
// The icon file named, when its name ends in .ICO (any case) and it can be
// read; otherwise the program's own icon.
Image LoadIconImage(const String& name);
// Thread body: lists every *.CFG file of the current directory.
void FillFormatFileList();
// How many runs of FillFormatFileList have ended (for those who wait on one).
extern std::atomic<int> FormatFileListRuns;
// File > Delete.
void DeleteFormatFile();
// Installs the list as the engine's statistics hand-over.
void InstallFormatFileList();

// The "File" text of a record (the file name without extension).
String FormatFileRecordName(FormatFileRecord* record);
// The record of a CN_ENTER notice.
FormatFileRecord* EnteredFormatFileRecord(MPARAM mp2);
// The path of a listed format: its name with ".CFG", as the directory
// spells it.
String FormatFilePath(const String& name);

// A column description of the list: 0 icon, 1 File, 2 Total Time, 3 Last
// Connect, 4 Days; nullptr before the File page is set up.
struct FIELDINFO;
FIELDINFO* FormatFileColumn(int index);

enum : int { MSG_CONFIRM_DELETE = 13 };
