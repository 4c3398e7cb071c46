// The eight pages of the settings notebook that edit the report format's
// properties: log file, log contents, coordinates and message texts.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "engine/file_paths.h"
#include "kit/string.h"
#include "kit/window.h"

void RegisterFormatPropertiesResources();
void InsertPropertiesPages();
void FillPropertiesPages();
void RemovePropertiesPages();
void StorePropertiesPages();  // the pages into ReportFormat

// 1 when the log file named on the Log file page may differ from what the
// Log page lists. The lister clears it from its own thread.
extern std::atomic<std::int16_t> LogChangedFlag;

// A dot per column, an apostrophe at every fifth, the tens digit at every
// tenth.
inline constexpr std::string_view ColumnRuler =
    "....'....1....'....2....'....3....'....4....'....5....'....6....'....7....'....8";

MRESULT LogFilePageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT LogContentsPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT DateCoordinatesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT OfflineDateCoordinatesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT ConnectMessagesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT ConnectCoordinatesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT TransferMessagesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT TransferCoordinatesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

// Log file page.
void PickLogFile();
void PickIconFile();
void OnLogFileChanged();
void PreviewIcon();
// Date pages: the AM/PM row on (12 hr) or off (24 hr).
void EnableAmPmFields();
void DisableAmPmFields();
void EnableOfflineAmPmFields();
void DisableOfflineAmPmFields();
// Log page.
void LoadLogContents();
void ListLogContents();  // thread body
void InsertColumnRuler();
// Makes a lister still running give up after its current line, whatever
// StopFlag says by then (a log reader started later clears it).
void StopLogContentsListing();
void SizeLogContentsPage();

namespace props_ids {
inline constexpr int kLogFilePage = 3129;
inline constexpr int kDescriptionLabel = 3130;
inline constexpr int kDescription = 3131;
inline constexpr int kLogFileLabel = 3132;
inline constexpr int kLogFile = 3133;
inline constexpr int kFindLogFile = 1;  // the page's default button
inline constexpr int kIconFileLabel = 3135;
inline constexpr int kIconFile = 3136;
inline constexpr int kFindIconFile = 3137;
inline constexpr int kIconPreview = 3138;

inline constexpr int kLogContentsPage = 3266;
inline constexpr int kLogContentsList = 3264;

inline constexpr int kConnectMessagesPage = 3026;
inline constexpr int kConnectLabel = 3027;
inline constexpr int kConnectMessage = 3028;
inline constexpr int kDisconnectLabel = 3029;
inline constexpr int kDisconnectMessage = 3030;

inline constexpr int kTransferMessagesPage = 3031;
inline constexpr int kUploadLabel = 3032;
inline constexpr int kUploadMessage = 3033;
inline constexpr int kDownloadLabel = 3034;
inline constexpr int kDownloadMessage = 3035;
inline constexpr int kBeginLabel = 3036;
inline constexpr int kBeginMessage = 3037;
inline constexpr int kEndLabel = 3038;
inline constexpr int kEndMessage = 3039;

inline constexpr int kConnectCoordinatesPage = 3162;
inline constexpr int kServiceFirst = 3168;   // 1st, Last, Begin, End: 3168..3171
inline constexpr int kDurationFirst = 3173;  // 3173..3176
inline constexpr int kCostFirst = 3178;      // 3178..3181

// The two date pages share their control ids.
inline constexpr int kDateCoordinatesPage = 3182;
inline constexpr int kOfflineDateCoordinatesPage = 3348;
inline constexpr int kMonthFirst = 3188;  // 3188..3191
inline constexpr int kDateFirst = 3193;   // 3193..3196
inline constexpr int kYearFirst = 3198;   // 3198..3201
inline constexpr int kTimeFirst = 3203;   // 3203..3206
inline constexpr int kTwelveHour = 3207;
inline constexpr int kTwentyFourHour = 3208;
inline constexpr int kAmPmLabel = 3209;
inline constexpr int kAmPmFirst = 3210;   // 3210..3213

inline constexpr int kTransferCoordinatesPage = 3214;
inline constexpr int kNameFirst = 3221;      // 1st, Last, Begin, End, Msg: 3221..3225
inline constexpr int kSizeFirst = 3227;      // 3227..3231
inline constexpr int kBytes = 3232;
inline constexpr int kKbytes = 3233;
inline constexpr int kTransferTimeFirst = 3235;  // 3235..3239
}  // namespace props_ids
