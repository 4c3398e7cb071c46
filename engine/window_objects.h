// The window object of each of Quorvant's dialogs, one per dialog id. The
// engine's reports, charts and status texts reach the windows through them.
#pragma once

#include "kit/window.h"

// The object exists whether or not its window does, so status_text.cpp asks IsLoaded before it
// touches fields 3012 to 3014. These lines are declarations only: each object needs exactly one
// definition with the same type in a source file.
extern _WINDOW MainWindow;                 // 3000
extern _WINDOW ProductInfoDialog;          // 3016
extern _WINDOW CreateReportFormatDialog;   // 3267
extern _WINDOW FormatFilesPage;            // 3346
// 3263 is the page itself; BuildSummaryReport fills list box 3264 inside it, from a worker thread.
extern _WINDOW SummaryPage;                // 3263
extern _WINDOW DetailPage;                 // 3265
extern _WINDOW ChartPage;                  // 3139
extern _WINDOW CriteriaPage;               // 3072
extern _WINDOW DetailFormatPage;           // 3056
extern _WINDOW SettingsNotebook;           // 3160
extern _WINDOW LogFilePage;                // 3129
extern _WINDOW LogContentsPage;            // 3266
extern _WINDOW DateCoordinatesPage;        // 3182
extern _WINDOW OfflineDateCoordinatesPage; // 3348
extern _WINDOW ConnectMessagesPage;        // 3026
extern _WINDOW ConnectCoordinatesPage;     // 3162
extern _WINDOW TransferMessagesPage;       // 3031
extern _WINDOW TransferCoordinatesPage;    // 3214
extern _WINDOW FilePreferencesPage;        // 3255
extern _WINDOW SavePreferencesPage;        // 3253
extern _WINDOW DatePreferencesPage;        // 3243
extern _WINDOW CountryPreferencesPage;     // 3250
extern _WINDOW ProgramPreferencesPage;     // 3240
extern _WINDOW ProvidersPage;              // 3049
extern _WINDOW ProviderChargesPage;        // 3270
extern _WINDOW RatePeriods1To4Page;        // 3277
extern _WINDOW RatePeriods5To8Page;        // 3313
extern _WINDOW ServiceLinksPage;           // 3040
extern _WINDOW PrintReportDialog;          // 3109
// Initialization order across source files is not fixed, so a global's constructor elsewhere must
// not count on these objects being ready.
extern _WINDOW FindTextDialog;             // 3118
