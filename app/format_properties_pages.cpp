/*
 * Builds the notebook pages that edit the report format, and moves values between their controls
 * and ReportFormat. Tables drive the work: one holds the dialog templates, one ties each entry
 * field to a member of the format record, and one gives the order in which pages are loaded.
 * Templates are registered, then the pages are loaded and inserted, filled from the record, and
 * stored back into it before they are removed. Filling and storing need loaded pages, and
 * SettingsNotebookMode tells whether a set is loaded. The page procedures share one frame handler
 * and add only their own events, such as the clock buttons or the file pickers.
 */
#include "app/format_properties_pages.h"

#include <array>
#include <iterator>
#include <optional>

#include "app/control_access.h"
#include "app/format_file_list.h"
#include "app/frame_pattern.h"
#include "app/notebook_pages.h"
#include "app/settings_notebook.h"
#include "engine/log_reader.h"
#include "engine/report_format.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/components.h"
#include "kit/control_styles.h"
#include "kit/files.h"
#include "kit/image.h"
#include "kit/messages.h"
#include "kit/resources.h"

using namespace props_ids;

// Raised when the pages are inserted and whenever the log file entry changes. It is atomic, so it
// can be set and read from different threads without a lock.
std::atomic<std::int16_t> LogChangedFlag{0};

namespace {

using kit::styles::kText;
using kit::styles::kEntry;
using kit::styles::kFirstRadio;
using kit::styles::kRadio;

// Short because it closes nearly every style below; a control without it would be created hidden.
constexpr unsigned long V = WS_VISIBLE;
// The leading 0UL keeps the whole OR in unsigned long, whatever type the style constants have.
constexpr unsigned long kHeading = 0UL | SS_TEXT | DT_CENTER | DT_VCENTER | V;
constexpr unsigned long kButton = 0UL | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | V;
// Only one button of a page should carry this; on the log file page it is the Find button of the
// log.
constexpr unsigned long kDefaultButton = kButton | BS_DEFAULT;
// No text limit: a key longer than a limit would be cut when stored back.

// ---- Log file (3129) ----
const ControlResource kLogFileControls[] = {
    {WC_STATIC, kDescriptionLabel, "~Description", 8, 106, 56, 10, kText},
    {WC_ENTRYFIELD, kDescription, "", 66, 106, 200, 10, kEntry},
    {WC_STATIC, kLogFileLabel, "~Log file", 8, 86, 56, 10, kText},
    {WC_ENTRYFIELD, kLogFile, "", 66, 86, 156, 10, kEntry},
    {WC_BUTTON, kFindLogFile, "Find...", 226, 84, 40, 14, kDefaultButton},
    {WC_STATIC, kIconFileLabel, "~Icon file", 8, 66, 56, 10, kText},
    {WC_ENTRYFIELD, kIconFile, "", 66, 66, 156, 10, kEntry},
    {WC_BUTTON, kFindIconFile, "Find...", 226, 64, 40, 14, kButton},
    {"GUIPICBUTTON", kIconPreview, "1", 66, 26, 30, 30, V},
};

// ---- Log contents (3266): sized to the notebook's page when loaded ----
const ControlResource kLogContentsControls[] = {
    {WC_LISTBOX, kLogContentsList, "", 0, 0, 280, 130, 0UL | LS_HORZSCROLL | LS_NOADJUSTPOS | WS_TABSTOP | V,
     "8.System VIO"},
};

// ---- Connect messages (3026) ----
const ControlResource kConnectMessagesControls[] = {
    {WC_STATIC, kConnectLabel, "~Connection", 8, 106, 60, 10, kText},
    {WC_ENTRYFIELD, kConnectMessage, "", 70, 106, 196, 10, kEntry},
    {WC_STATIC, kDisconnectLabel, "~Disconnection", 8, 88, 60, 10, kText},
    {WC_ENTRYFIELD, kDisconnectMessage, "", 70, 88, 196, 10, kEntry},
};

// ---- Transfer messages (3031) ----
const ControlResource kTransferMessagesControls[] = {
    {WC_STATIC, kUploadLabel, "~Upload*", 8, 106, 60, 10, kText},
    {WC_ENTRYFIELD, kUploadMessage, "", 70, 106, 196, 10, kEntry},
    {WC_STATIC, kDownloadLabel, "~Download*", 8, 88, 60, 10, kText},
    {WC_ENTRYFIELD, kDownloadMessage, "", 70, 88, 196, 10, kEntry},
    {WC_STATIC, kBeginLabel, "~Begin*", 8, 70, 60, 10, kText},
    {WC_ENTRYFIELD, kBeginMessage, "", 70, 70, 196, 10, kEntry},
    {WC_STATIC, kEndLabel, "~End*", 8, 52, 60, 10, kText},
    {WC_ENTRYFIELD, kEndMessage, "", 70, 52, 196, 10, kEntry},
};

// Grids: row labels at the left, a column of entries per coordinate.
constexpr short kLabelX = 6;
// Labels run from 6 to 58 and so end just before the first column at 60.
constexpr short kLabelWidth = 52;
constexpr short kColumnX = 60;
// Four units wider than a cell, which is the gap between neighbours: the first cell covers 60 to
// 98 and the second starts at 102.
constexpr short kColumnStep = 42;
constexpr short kCellWidth = 38;
// Above row 0, which stands at 96; y counts upward from the bottom of the page.
constexpr short kHeadingY = 110;
// Columns 0 to 4 start at 60, 102, 144, 186 and 228. The fifth ends at 266, inside the page width
// of 280.
constexpr short Column(int index) { return static_cast<short>(kColumnX + index * kColumnStep); }
// Rows go down the page, so y shrinks: row 0 is at 96 and row 4 at 96 - 4 * 15 = 36. A row 7 would
// fall below zero.
constexpr short Row(int index) { return static_cast<short>(96 - index * 15); }

// These builders are constexpr and place controls by column and row, so a change to a grid
// constant moves every grid alike.
constexpr ControlResource Heading(int id, const char* text, int column) {
    return {WC_STATIC, id, text, Column(column), kHeadingY, kCellWidth, 8, kHeading};
}
// The tilde in a label's text marks its mnemonic letter. The label stands before its row's cells
// in the tables, so the mnemonic leads to the first of them.
constexpr ControlResource RowLabel(int id, const char* text, int row) {
    return {WC_STATIC, id, text, kLabelX, Row(row), kLabelWidth, 10, kText};
}
// The text starts empty; FillPropertiesPages puts the value in later through kEntryKeys.
constexpr ControlResource Cell(int id, int column, int row) {
    return {WC_ENTRYFIELD, id, "", Column(column), Row(row), kCellWidth, 10, kEntry};
}

// ---- Connect coordinates (3162) ----
const ControlResource kConnectCoordinatesControls[] = {
    Heading(3163, "1st", 0),
    Heading(3163 + 1, "Last", 1),
    Heading(3163 + 2, "Begin*", 2),
    Heading(3163 + 3, "End*", 3),
    RowLabel(3167, "~Service", 0),
    Cell(kServiceFirst, 0, 0),
    Cell(kServiceFirst + 1, 1, 0),
    Cell(kServiceFirst + 2, 2, 0),
    Cell(kServiceFirst + 3, 3, 0),
    RowLabel(3172, "~Duration*", 1),
    Cell(kDurationFirst, 0, 1),
    Cell(kDurationFirst + 1, 1, 1),
    Cell(kDurationFirst + 2, 2, 1),
    Cell(kDurationFirst + 3, 3, 1),
    RowLabel(3177, "~Cost*", 2),
    Cell(kCostFirst, 0, 2),
    Cell(kCostFirst + 1, 1, 2),
    Cell(kCostFirst + 2, 2, 2),
    Cell(kCostFirst + 3, 3, 2),
};

// ---- Date coordinates (3182) and offline date coordinates (3348) ----
constexpr short kClockX = 232;
// The clock buttons sit where a fifth column would be, beside the time and AM/PM rows they belong
// to.
const ControlResource kDateCoordinatesControls[] = {
    Heading(3183, "1st", 0),
    Heading(3183 + 1, "Last", 1),
    Heading(3183 + 2, "Begin*", 2),
    Heading(3183 + 3, "End*", 3),
    RowLabel(3187, "~Month", 0),
    Cell(kMonthFirst, 0, 0),
    Cell(kMonthFirst + 1, 1, 0),
    Cell(kMonthFirst + 2, 2, 0),
    Cell(kMonthFirst + 3, 3, 0),
    RowLabel(3192, "~Date", 1),
    Cell(kDateFirst, 0, 1),
    Cell(kDateFirst + 1, 1, 1),
    Cell(kDateFirst + 2, 2, 1),
    Cell(kDateFirst + 3, 3, 1),
    RowLabel(3197, "~Year", 2),
    Cell(kYearFirst, 0, 2),
    Cell(kYearFirst + 1, 1, 2),
    Cell(kYearFirst + 2, 2, 2),
    Cell(kYearFirst + 3, 3, 2),
    RowLabel(3202, "~Time", 3),
    Cell(kTimeFirst, 0, 3),
    Cell(kTimeFirst + 1, 1, 3),
    Cell(kTimeFirst + 2, 2, 3),
    Cell(kTimeFirst + 3, 3, 3),
    RowLabel(kAmPmLabel, "~AM/PM", 4),
    Cell(kAmPmFirst, 0, 4),
    Cell(kAmPmFirst + 1, 1, 4),
    Cell(kAmPmFirst + 2, 2, 4),
    Cell(kAmPmFirst + 3, 3, 4),
    {WC_BUTTON, kTwelveHour, "~12 hr.", kClockX, Row(3), 40, 10, kFirstRadio},
    {WC_BUTTON, kTwentyFourHour, "~24 hr.", kClockX, Row(4), 40, 10, kRadio},
};
// Uses the same control ids as the online date page. That works because a control is looked up
// within its page, and it lets both pages share ShowClock, StoreClock and ClockEvents. An id
// changed in one table must be changed in the other.
const ControlResource kOfflineDateCoordinatesControls[] = {
    Heading(3183, "1st", 0),
    Heading(3183 + 1, "Last", 1),
    Heading(3183 + 2, "Begin*", 2),
    Heading(3183 + 3, "End*", 3),
    RowLabel(3187, "~Month*", 0),
    Cell(kMonthFirst, 0, 0),
    Cell(kMonthFirst + 1, 1, 0),
    Cell(kMonthFirst + 2, 2, 0),
    Cell(kMonthFirst + 3, 3, 0),
    RowLabel(3192, "~Date*", 1),
    Cell(kDateFirst, 0, 1),
    Cell(kDateFirst + 1, 1, 1),
    Cell(kDateFirst + 2, 2, 1),
    Cell(kDateFirst + 3, 3, 1),
    RowLabel(3197, "~Year*", 2),
    Cell(kYearFirst, 0, 2),
    Cell(kYearFirst + 1, 1, 2),
    Cell(kYearFirst + 2, 2, 2),
    Cell(kYearFirst + 3, 3, 2),
    RowLabel(3202, "~Time*", 3),
    Cell(kTimeFirst, 0, 3),
    Cell(kTimeFirst + 1, 1, 3),
    Cell(kTimeFirst + 2, 2, 3),
    Cell(kTimeFirst + 3, 3, 3),
    RowLabel(kAmPmLabel, "~AM/PM*", 4),
    Cell(kAmPmFirst, 0, 4),
    Cell(kAmPmFirst + 1, 1, 4),
    Cell(kAmPmFirst + 2, 2, 4),
    Cell(kAmPmFirst + 3, 3, 4),
    {WC_BUTTON, kTwelveHour, "~12 hr.", kClockX, Row(3), 40, 10, kFirstRadio},
    {WC_BUTTON, kTwentyFourHour, "~24 hr.", kClockX, Row(4), 40, 10, kRadio},
};

// ---- Transfer coordinates (3214): a fifth column, Msg* ----
const ControlResource kTransferCoordinatesControls[] = {
    Heading(3215, "1st", 0),
    Heading(3215 + 1, "Last", 1),
    Heading(3215 + 2, "Begin*", 2),
    Heading(3215 + 3, "End*", 3),
    Heading(3219, "Msg*", 4),
    RowLabel(3220, "~File*", 0),
    Cell(kNameFirst, 0, 0),
    Cell(kNameFirst + 1, 1, 0),
    Cell(kNameFirst + 2, 2, 0),
    Cell(kNameFirst + 3, 3, 0),
    Cell(kNameFirst + 4, 4, 0),
    RowLabel(3226, "~Size*", 1),
    Cell(kSizeFirst, 0, 1),
    Cell(kSizeFirst + 1, 1, 1),
    Cell(kSizeFirst + 2, 2, 1),
    Cell(kSizeFirst + 3, 3, 1),
    Cell(kSizeFirst + 4, 4, 1),
    {WC_BUTTON, kBytes, "~Bytes", Column(0), Row(2), kCellWidth, 10, kFirstRadio},
    {WC_BUTTON, kKbytes, "~Kbytes", Column(1), Row(2), kCellWidth + 4, 10, kRadio},
    RowLabel(3234, "~Duration*", 3),
    Cell(kTransferTimeFirst, 0, 3),
    Cell(kTransferTimeFirst + 1, 1, 3),
    Cell(kTransferTimeFirst + 2, 2, 3),
    Cell(kTransferTimeFirst + 3, 3, 3),
    Cell(kTransferTimeFirst + 4, 4, 3),
};

// N is deduced from the array itself, so a control added to a table is counted without further
// change, and a plain pointer does not compile.
template <std::size_t N>
constexpr int Count(const ControlResource (&)[N]) {
    return static_cast<int>(N);
}

// Pages take the notebook's page size once inserted.
const DialogResource kPageDialogs[] = {
    {kLogFilePage, "", 0, 0, 280, 130, 0, 0, "8.Helv", kLogFileControls, Count(kLogFileControls)},
    {kLogContentsPage, "", 0, 0, 280, 130, 0, 0, "8.Helv", kLogContentsControls, Count(kLogContentsControls)},
    {kDateCoordinatesPage, "", 0, 0, 280, 130, 0, 0, "8.Helv", kDateCoordinatesControls,
     Count(kDateCoordinatesControls)},
    {kOfflineDateCoordinatesPage, "", 0, 0, 280, 130, 0, 0, "8.Helv", kOfflineDateCoordinatesControls,
     Count(kOfflineDateCoordinatesControls)},
    {kConnectMessagesPage, "", 0, 0, 280, 130, 0, 0, "8.Helv", kConnectMessagesControls,
     Count(kConnectMessagesControls)},
    {kConnectCoordinatesPage, "", 0, 0, 280, 130, 0, 0, "8.Helv", kConnectCoordinatesControls,
     Count(kConnectCoordinatesControls)},
    {kTransferMessagesPage, "", 0, 0, 280, 130, 0, 0, "8.Helv", kTransferMessagesControls,
     Count(kTransferMessagesControls)},
    {kTransferCoordinatesPage, "", 0, 0, 280, 130, 0, 0, "8.Helv", kTransferCoordinatesControls,
     Count(kTransferCoordinatesControls)},
};

// One entry of a page and the key it shows.
struct EntryKey {
    // The address of the global window object, not a copy, so the entry sees the window that is
    // bound to it later.
    _WINDOW* page;
    int id;
    // A pointer to member: ReportFormat.*key is the field itself, so the same row serves for
    // reading in FillPropertiesPages and for writing in StorePropertiesPages. A field without a
    // row is neither shown nor stored by those loops.
    String ReportFormatRecord::*key;
};
using R = ReportFormatRecord;
// Page by page in the order they are filled and stored.
const EntryKey kEntryKeys[] = {
    {&LogFilePage, kDescription, &R::logdescrip},
    {&LogFilePage, kLogFile, &R::logfile},
    {&LogFilePage, kIconFile, &R::logicon},
    {&ConnectMessagesPage, kConnectMessage, &R::connectmsg},
    {&ConnectMessagesPage, kDisconnectMessage, &R::dconnectmsg},
    {&ConnectCoordinatesPage, kServiceFirst, &R::servicecor1},
    {&ConnectCoordinatesPage, kServiceFirst + 1, &R::servicecorL},
    {&ConnectCoordinatesPage, kServiceFirst + 2, &R::servicecorB},
    {&ConnectCoordinatesPage, kServiceFirst + 3, &R::servicecorE},
    {&ConnectCoordinatesPage, kDurationFirst, &R::durcor1},
    {&ConnectCoordinatesPage, kDurationFirst + 1, &R::durcorL},
    {&ConnectCoordinatesPage, kDurationFirst + 2, &R::durcorB},
    {&ConnectCoordinatesPage, kDurationFirst + 3, &R::durcorE},
    {&ConnectCoordinatesPage, kCostFirst, &R::costcor1},
    {&ConnectCoordinatesPage, kCostFirst + 1, &R::costcorL},
    {&ConnectCoordinatesPage, kCostFirst + 2, &R::costcorB},
    {&ConnectCoordinatesPage, kCostFirst + 3, &R::costcorE},
    {&DateCoordinatesPage, kMonthFirst, &R::monthcor1},
    {&DateCoordinatesPage, kMonthFirst + 1, &R::monthcorL},
    {&DateCoordinatesPage, kMonthFirst + 2, &R::monthcorB},
    {&DateCoordinatesPage, kMonthFirst + 3, &R::monthcorE},
    {&DateCoordinatesPage, kDateFirst, &R::datecor1},
    {&DateCoordinatesPage, kDateFirst + 1, &R::datecorL},
    {&DateCoordinatesPage, kDateFirst + 2, &R::datecorB},
    {&DateCoordinatesPage, kDateFirst + 3, &R::datecorE},
    {&DateCoordinatesPage, kYearFirst, &R::yearcor1},
    {&DateCoordinatesPage, kYearFirst + 1, &R::yearcorL},
    {&DateCoordinatesPage, kYearFirst + 2, &R::yearcorB},
    {&DateCoordinatesPage, kYearFirst + 3, &R::yearcorE},
    {&DateCoordinatesPage, kTimeFirst, &R::timecor1},
    {&DateCoordinatesPage, kTimeFirst + 1, &R::timecorL},
    {&DateCoordinatesPage, kTimeFirst + 2, &R::timecorB},
    {&DateCoordinatesPage, kTimeFirst + 3, &R::timecorE},
    {&DateCoordinatesPage, kAmPmFirst, &R::ampmcor1},
    {&DateCoordinatesPage, kAmPmFirst + 1, &R::ampmcorL},
    {&DateCoordinatesPage, kAmPmFirst + 2, &R::ampmcorB},
    {&DateCoordinatesPage, kAmPmFirst + 3, &R::ampmcorE},
    {&OfflineDateCoordinatesPage, kMonthFirst, &R::emonthcor1},
    {&OfflineDateCoordinatesPage, kMonthFirst + 1, &R::emonthcorL},
    {&OfflineDateCoordinatesPage, kMonthFirst + 2, &R::emonthcorB},
    {&OfflineDateCoordinatesPage, kMonthFirst + 3, &R::emonthcorE},
    {&OfflineDateCoordinatesPage, kDateFirst, &R::edatecor1},
    {&OfflineDateCoordinatesPage, kDateFirst + 1, &R::edatecorL},
    {&OfflineDateCoordinatesPage, kDateFirst + 2, &R::edatecorB},
    {&OfflineDateCoordinatesPage, kDateFirst + 3, &R::edatecorE},
    {&OfflineDateCoordinatesPage, kYearFirst, &R::eyearcor1},
    {&OfflineDateCoordinatesPage, kYearFirst + 1, &R::eyearcorL},
    {&OfflineDateCoordinatesPage, kYearFirst + 2, &R::eyearcorB},
    {&OfflineDateCoordinatesPage, kYearFirst + 3, &R::eyearcorE},
    {&OfflineDateCoordinatesPage, kTimeFirst, &R::etimecor1},
    {&OfflineDateCoordinatesPage, kTimeFirst + 1, &R::etimecorL},
    {&OfflineDateCoordinatesPage, kTimeFirst + 2, &R::etimecorB},
    {&OfflineDateCoordinatesPage, kTimeFirst + 3, &R::etimecorE},
    {&OfflineDateCoordinatesPage, kAmPmFirst, &R::eampmcor1},
    {&OfflineDateCoordinatesPage, kAmPmFirst + 1, &R::eampmcorL},
    {&OfflineDateCoordinatesPage, kAmPmFirst + 2, &R::eampmcorB},
    {&OfflineDateCoordinatesPage, kAmPmFirst + 3, &R::eampmcorE},
    {&TransferMessagesPage, kUploadMessage, &R::upmsg},
    {&TransferMessagesPage, kDownloadMessage, &R::downmsg},
    {&TransferMessagesPage, kBeginMessage, &R::beginmsg},
    {&TransferMessagesPage, kEndMessage, &R::endmsg},
    {&TransferCoordinatesPage, kNameFirst, &R::namecor1},
    {&TransferCoordinatesPage, kNameFirst + 1, &R::namecorL},
    {&TransferCoordinatesPage, kNameFirst + 2, &R::namecorB},
    {&TransferCoordinatesPage, kNameFirst + 3, &R::namecorE},
    {&TransferCoordinatesPage, kNameFirst + 4, &R::namecorM},
    {&TransferCoordinatesPage, kSizeFirst, &R::sizecor1},
    {&TransferCoordinatesPage, kSizeFirst + 1, &R::sizecorL},
    {&TransferCoordinatesPage, kSizeFirst + 2, &R::sizecorB},
    {&TransferCoordinatesPage, kSizeFirst + 3, &R::sizecorE},
    {&TransferCoordinatesPage, kSizeFirst + 4, &R::sizecorM},
    {&TransferCoordinatesPage, kTransferTimeFirst, &R::transtimecor1},
    {&TransferCoordinatesPage, kTransferTimeFirst + 1, &R::transtimecorL},
    {&TransferCoordinatesPage, kTransferTimeFirst + 2, &R::transtimecorB},
    {&TransferCoordinatesPage, kTransferTimeFirst + 3, &R::transtimecorE},
    {&TransferCoordinatesPage, kTransferTimeFirst + 4, &R::transtimecorM},
};

// Everything needed to load a page and to insert it. Rows are addressed by position from
// kNotebookOrder, so moving a row means renumbering there.
struct PageEntry {
    _WINDOW* page;
    int dialog;
    FrameProc procedure;
    const char* tab;  // nullptr: no tab, it follows the tabbed page before it
    const char* status;
};
// Loading order.
const std::array<PageEntry, 8> kLoadOrder = {{
    {&LogFilePage, kLogFilePage, LogFilePageProc, "~Log file", "Log File Information "},
    {&LogContentsPage, kLogContentsPage, LogContentsPageProc, "L~og", "Log File Contents "},
    {&ConnectMessagesPage, kConnectMessagesPage, ConnectMessagesPageProc, "~Connect",
     "Connect Messages - Page 1 of 2 "},
    {&ConnectCoordinatesPage, kConnectCoordinatesPage, ConnectCoordinatesPageProc, nullptr,
     "Connect Data Coordinates - Page 2 of 2 "},
    {&DateCoordinatesPage, kDateCoordinatesPage, DateCoordinatesPageProc, "~Date",
     "Date/Time Data Coordinates - Page 1 of 2 "},
    {&OfflineDateCoordinatesPage, kOfflineDateCoordinatesPage, OfflineDateCoordinatesPageProc, nullptr,
     "Date/Time Data Coordinates (Offline) - Page 2 of 2 "},
    {&TransferMessagesPage, kTransferMessagesPage, TransferMessagesPageProc, "~Transfer",
     "File Transfer Messages - Page 1 of 2 "},
    {&TransferCoordinatesPage, kTransferCoordinatesPage, TransferCoordinatesPageProc, nullptr,
     "File Transfer Data Coordinates - Page 2 of 2 "},
}};
// Notebook order, as indexes into the loading order.
constexpr std::array<int, 8> kNotebookOrder = {0, 1, 4, 5, 2, 3, 6, 7};


// The label goes with its four entries, whose ids must be consecutive from kAmPmFirst.
void SetAmPmEnabled(const _WINDOW& page, long on) {
    SetControlProperty(page, kAmPmLabel, KIT_PROP_ENABLED, on);
    for (int id = kAmPmFirst; id < kAmPmFirst + 4; ++id) SetControlProperty(page, id, KIT_PROP_ENABLED, on);
}

// 0 is the 24-hour clock; any other value shows as 12 hr.
void ShowClock(const _WINDOW& page, std::int16_t format) {
    // The AM/PM row is set along with the button, so the page is consistent before any click
    // arrives.
    SetControlProperty(page, format == 0 ? kTwentyFourHour : kTwelveHour, KIT_PROP_CHECKED, 1);
    SetAmPmEnabled(page, format == 0 ? 0 : 1);
}
// The 24-hour clock has no AM/PM field, whatever its entries still show.
void StoreClock(const _WINDOW& page, std::int16_t& format, String& first, String& last, String& begin,
                String& end) {
    // Only a checked 24 hr. button stores 0; in every other case the format becomes 1 and the
    // entries are read again.
    if (ControlChecked(page, kTwentyFourHour)) {
        format = 0;
        // Disabled entries keep their text, so the four keys are emptied here; otherwise an old
        // AM/PM position would stay in the format.
        first = last = begin = end = String::Empty();
    } else {
        format = 1;
        first = ControlText(page, kAmPmFirst);
        last = ControlText(page, kAmPmFirst + 1);
        begin = ControlText(page, kAmPmFirst + 2);
        end = ControlText(page, kAmPmFirst + 3);
    }
}

void SetPreview(const Image& image) {
    _WINDOW picture;
    picture.Set(LogFilePage, kIconPreview);
    // The message carries the address of the image, not the image itself. A caller that passes a
    // temporary has it alive only until the call's statement ends.
    picture.SendMsg(KIT_MSG_SET_PICTURE, 0, reinterpret_cast<MPARAM>(&image));
}

// The frame procedure every page shares; events() answers what the page
// itself handles (std::nullopt: the shared handling), its initialisation
// included. No button closes a page.
template <typename Events>
MRESULT PageProcedure(_WINDOW& page, HWND window, ULONG message, MPARAM mp1, MPARAM mp2, Events events) {
    // Initialisation reaches the page through the same events function as its other messages; the
    // answer is dropped, since nothing waits for it here.
    const auto init = [&] { events(KIT_MSG_INIT_WINDOW, mp1, mp2); };
    return FrameProcedure(page, window, message, mp1, mp2, init,
                          [&](ULONG kind, MPARAM first, MPARAM second) -> std::optional<MRESULT> {
                              // The page comes first: an answer of 0 is still an answer and ends
                              // the handling, and only std::nullopt passes the message on.
                              if (const std::optional<MRESULT> answer = events(kind, first, second)) return answer;
                              // Answers any command the page left alone, so the shared handling
                              // never sees it.
                              if (kind == WM_COMMAND) return 0;
                              return std::nullopt;
                          });
}

// For pages without behaviour of their own; each message goes on to the shared handling.
const auto kNoEvents = [](ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> { return std::nullopt; };

// The date pages: the clock's radio buttons turn the AM/PM row on and off;
// every other notice is answered.
template <void (*Enable)(), void (*Disable)()>
std::optional<MRESULT> ClockEvents(ULONG message, MPARAM mp1, MPARAM) {
    // The two functions are template arguments, so each date page gets a plain function of its own
    // that knows which page to switch, with no state to carry.
    if (message != WM_CONTROL) return std::nullopt;
    // The low half of mp1 holds the control's id and the high half the kind of notice.
    if (SHORT2FROMMP(mp1) == BN_CLICKED) {
        // The ids exclude each other, so at most one of the two calls runs for a click.
        if (SHORT1FROMMP(mp1) == kTwelveHour) Enable();
        if (SHORT1FROMMP(mp1) == kTwentyFourHour) Disable();
    }
    return 0;
}

}  // namespace

void RegisterFormatPropertiesResources() {
    // The number comes from the table itself, so a page template added there is registered without
    // a change here.
    GuiRegisterDialogs(kPageDialogs, static_cast<int>(std::size(kPageDialogs)));
}

// ---- Frame procedures ----

MRESULT LogFilePageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure(LogFilePage, window, message, mp1, mp2,
                         [](ULONG msg, MPARAM first, MPARAM) -> std::optional<MRESULT> {
                             // Both buttons open a file dialog; the page answers every command
                             // itself, including those from ids it does not know.
                             if (msg == WM_COMMAND) {
                                 if (SHORT1FROMMP(first) == kFindLogFile) PickLogFile();
                                 if (SHORT1FROMMP(first) == kFindIconFile) PickIconFile();
                                 return 0;
                             }
                             if (msg == WM_CONTROL) {
                                 if (SHORT2FROMMP(first) == EN_CHANGE) {
                                     // Only a flag is raised at each change, so typing a long path
                                     // does not read a log for every letter.
                                     if (SHORT1FROMMP(first) == kLogFile) OnLogFileChanged();
                                     // Runs on each change too, and leaves the picture alone until
                                     // the text names an existing file.
                                     if (SHORT1FROMMP(first) == kIconFile) PreviewIcon();
                                 }
                                 return 0;
                             }
                             return std::nullopt;
                         });
}

MRESULT DateCoordinatesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    // Online and offline pages differ only in the window and in the pair of functions given here;
    // mixing up a pair would switch the row on the other page.
    return PageProcedure(DateCoordinatesPage, window, message, mp1, mp2,
                         ClockEvents<EnableAmPmFields, DisableAmPmFields>);
}
MRESULT OfflineDateCoordinatesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure(OfflineDateCoordinatesPage, window, message, mp1, mp2,
                         ClockEvents<EnableOfflineAmPmFields, DisableOfflineAmPmFields>);
}
MRESULT ConnectMessagesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    // The coordinate and message pages need no events: their entries are read together when the
    // pages are stored.
    return PageProcedure(ConnectMessagesPage, window, message, mp1, mp2, kNoEvents);
}
MRESULT ConnectCoordinatesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure(ConnectCoordinatesPage, window, message, mp1, mp2, kNoEvents);
}
MRESULT TransferMessagesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure(TransferMessagesPage, window, message, mp1, mp2, kNoEvents);
}
MRESULT TransferCoordinatesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure(TransferCoordinatesPage, window, message, mp1, mp2, kNoEvents);
}

MRESULT LogContentsPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure(LogContentsPage, window, message, mp1, mp2,
                         [](ULONG msg, MPARAM first, MPARAM) -> std::optional<MRESULT> {
                             switch (msg) {
                                 case WM_ACTIVATE:
                                     // A non-zero first parameter means the page is becoming
                                     // active; losing the activation loads nothing.
                                     if (first != 0) LoadLogContents();
                                     return std::nullopt;  // then default processing
                                 case WM_CONTROL:
                                     // Both halves are checked, so a mere selection in the list
                                     // does not insert a ruler. LN_ENTER comes from a double click
                                     // or the Enter key.
                                     if (SHORT1FROMMP(first) == kLogContentsList && SHORT2FROMMP(first) == LN_ENTER)
                                         InsertColumnRuler();
                                     return 0;
                                 // Arrives through the init callback of PageProcedure, so the list
                                 // is sized when the page is initialised.
                                 case KIT_MSG_INIT_WINDOW: SizeLogContentsPage(); return 0;
                                 default: return std::nullopt;
                             }
                         });
}

// ---- Page set ----

void InsertPropertiesPages() {
    // Another page set is loaded: its pages stay.
    if (SettingsNotebookMode != 0) return;
    // All pages are loaded before the first is inserted, because the notebook is given their
    // windows.
    for (const PageEntry& entry : kLoadOrder) {
        // Binds the global object to its template and procedure; this has to come before the load,
        // which relies on both.
        entry.page->Set(0, entry.dialog, "Dialog", entry.procedure);
        entry.page->Load(GuiNullWindow());
    }
    // From here on a second call returns at once, and RemovePropertiesPages knows that it has
    // pages to unload.
    SettingsNotebookMode = 1;
    // The Log page lists the log when first shown.
    LogChangedFlag = 1;
    // Sized by kNotebookOrder, so the array has exactly one place for each index listed there.
    std::array<NotebookPage, kNotebookOrder.size()> pages{};
    for (std::size_t at = 0; at < pages.size(); ++at) {
        // The two orders differ in the middle: place 2 takes index 4, the date page, and place 4
        // takes index 2, the connect messages.
        const PageEntry& entry = kLoadOrder[static_cast<std::size_t>(kNotebookOrder[at])];
        // A page without a tab follows its tabbed page as a minor page.
        USHORT style = BKA_AUTOPAGESIZE | BKA_STATUSTEXTON;
        // Only pages with a tab are major. A minor page belongs to the major one before it, so
        // each "Page 2 of 2" must directly follow its first page.
        if (entry.tab != nullptr) style |= BKA_MAJOR;
        pages[at] = {entry.page, style, entry.tab, entry.status};
    }
    _WINDOW notebook;
    // The control is bound by its id inside the notebook window, so that window has to exist by
    // now.
    notebook.Set(SettingsNotebook, kSettingsNotebookControl);
    InsertNotebookPages(notebook, pages);
}

void RemovePropertiesPages() {
    if (SettingsNotebookMode != 0) {
        // A lister still running stops after its current line.
        StopFlag = 1;
        // Comes before the unloading, because the lister writes to the log contents page.
        StopLogContentsListing();
        for (const PageEntry& entry : kLoadOrder) entry.page->Unload();
        // Lets the next InsertPropertiesPages load a fresh set.
        SettingsNotebookMode = 0;
    }
    // Outside the condition: the notebook is dismissed even when no pages were loaded.
    SettingsNotebook.Dismiss(0);
}

void FillPropertiesPages() {
    // The pages must be loaded, since every row writes to a control of one.
    for (const EntryKey& entry : kEntryKeys) {
        SetControlText(*entry.page, entry.id, ReportFormat.*entry.key);
        // Sets the picture here even if the file is missing, and LoadIconImage then gives the
        // program's icon. PreviewIcon alone would leave the picture of an earlier format standing.
        if (entry.page == &LogFilePage && entry.id == kIconFile)
            SetPreview(LoadIconImage(ControlText(LogFilePage, kIconFile)));
    }
    // Each date page has its own clock, so online and offline times may use different formats.
    ShowClock(DateCoordinatesPage, ReportFormat.timeformat);
    ShowClock(OfflineDateCoordinatesPage, ReportFormat.etimeformat);
    // 0 selects Bytes and any other value Kbytes, the reverse of what StorePropertiesPages writes.
    SetControlProperty(TransferCoordinatesPage, ReportFormat.sizeformat == 0 ? kBytes : kKbytes, KIT_PROP_CHECKED, 1);
}

void StorePropertiesPages() {
    // Every entry as typed, the AM/PM rows then by their clock.
    for (const EntryKey& entry : kEntryKeys) ReportFormat.*entry.key = ControlText(*entry.page, entry.id);
    // Must follow the loop above: that one has stored the AM/PM entries as they stand, and this
    // replaces them with empty text under the 24-hour clock.
    StoreClock(DateCoordinatesPage, ReportFormat.timeformat, ReportFormat.ampmcor1, ReportFormat.ampmcorL,
               ReportFormat.ampmcorB, ReportFormat.ampmcorE);
    StoreClock(OfflineDateCoordinatesPage, ReportFormat.etimeformat, ReportFormat.eampmcor1, ReportFormat.eampmcorL,
               ReportFormat.eampmcorB, ReportFormat.eampmcorE);
    // Bytes gives 0; if it is not checked, the size counts as Kbytes and 1 is stored, whatever
    // other value the format held before.
    ReportFormat.sizeformat = ControlChecked(TransferCoordinatesPage, kBytes) ? 0 : 1;
}

// ---- Log file page ----

void PickLogFile() {
    // The dialog starts in the directory of the log now entered and shows all its files, as a log
    // may have any extension.
    const String start = DirectoryOfPath(ControlText(LogFilePage, kLogFile)) + "/*.*";
    const String chosen = FileDialog(SettingsNotebook, GuiStrTable(1032), start, FDS_OPEN_DIALOG | FDS_CENTER);
    // A null name means that no file was chosen, and the entry keeps its text.
    if (!chosen.IsNull()) SetControlText(LogFilePage, kLogFile, chosen);
}

void PickIconFile() {
    // Unlike the log's search, this one is limited to .ico, the extension LoadIconImage accepts.
    const String start = DirectoryOfPath(ControlText(LogFilePage, kIconFile)) + "/*.ico";
    const String chosen = FileDialog(SettingsNotebook, "Find Icon File", start, FDS_OPEN_DIALOG | FDS_CENTER);
    // Only the entry is written here; the format itself changes when the pages are stored.
    if (!chosen.IsNull()) SetControlText(LogFilePage, kIconFile, chosen);
}

// Kept apart from the page procedure so that other code can report a changed log in the same way.
void OnLogFileChanged() { LogChangedFlag = 1; }

void PreviewIcon() {
    const String name = ControlText(LogFilePage, kIconFile);
    // A name still being typed rarely names a file, so the last picture stays instead of
    // flickering to the program's icon.
    if (FileExists(name)) SetPreview(LoadIconImage(name));
}

// ---- Date pages ----

void EnableAmPmFields() { SetAmPmEnabled(DateCoordinatesPage, 1); }
// Turns the row off but leaves its text, so switching back to 12 hr. before storing brings the old
// entries back.
void DisableAmPmFields() { SetAmPmEnabled(DateCoordinatesPage, 0); }
void EnableOfflineAmPmFields() { SetAmPmEnabled(OfflineDateCoordinatesPage, 1); }
// Takes no arguments, like its three companions, because ClockEvents accepts only functions of
// that form.
void DisableOfflineAmPmFields() { SetAmPmEnabled(OfflineDateCoordinatesPage, 0); }
