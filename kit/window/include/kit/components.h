// The kit's components: spin button, notebook, container, status bar and
// fields, tool bar, picture buttons, graph, timer and the extended entry
// field. They are controls of dialog resources (their class names below)
// reached through _WINDOW like every control; this header adds their entry
// functions, messages, styles and the container's record API.
#pragma once

#include <cstdint>

#include "kit/image.h"
#include "kit/window.h"

// ---- Class names and entry functions ------------------------------------
//
// A program calls the entry function of each component it uses before it
// loads a window holding one (static programs link only what is named).
// GUIGRAPH and GUITIMER are entered with WinRegisterClass and the window
// procedures below, which pull the two classes into the program.

inline constexpr const char* WC_SPINBUTTON_KIT = "GUISPINBUTTON";
inline constexpr const char* WC_NOTEBOOK_KIT = "GUINOTEBOOK";
inline constexpr const char* WC_CONTAINER_KIT = "GUICONTAINER";
inline constexpr const char* WC_STATUSBAR_KIT = "GUISTATUSBAR";
inline constexpr const char* WC_STATUSFIELD_KIT = "GUISTATUSFIELD";
inline constexpr const char* WC_TOOLBAR_KIT = "GUITOOLBAR";
inline constexpr const char* WC_PICBUTTON_KIT = "GUIPICBUTTON";
inline constexpr const char* WC_GRAPH_KIT = "GUIGRAPH";
inline constexpr const char* WC_TIMER_KIT = "GUITIMER";
inline constexpr const char* WC_XENTRYFIELD_KIT = "GUIXENTRYFLD";

bool GuiRegisterSpinButton(HAB anchor);
bool GuiRegisterNotebook(HAB anchor);
bool GuiRegisterContainer(HAB anchor);
bool GuiRegisterStatusBar(HAB anchor);
bool GuiRegisterStatusField(HAB anchor);
bool GuiRegisterToolBar(HAB anchor);
bool GuiRegisterPicButton(HAB anchor);
bool GuiRegisterXEntryField(HAB anchor);
// Window procedures of the graph and timer classes (for WinRegisterClass);
// calling one enters its class; they answer 0 (the controls themselves
// handle what is sent to their handles).
MRESULT GuiGraphWndProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT GuiTimerWndProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
// All of the above at once.
void GuiRegisterComponents(HAB anchor);

struct RECTL {
    long xLeft = 0;
    long yBottom = 0;
    long xRight = 0;
    long yTop = 0;
};

// ---- Spin button (GUISPINBUTTON) ----------------------------------------
// Numeric: KIT_PROP_SPIN_LOW / HIGH / VALUE (set and get), KIT_PROP_TEXT
// (read: the digits shown). Only digits can be typed; the value is shown
// right-aligned without leading zeros; held arrows spin faster. SPBN_CHANGE
// (mp2 = the new value) whenever the value changes, also when set.
// Resource control data: "low high" (for example "1 100"); default 0 999.

// ---- Notebook (GUINOTEBOOK) ---------------------------------------------
// Resource styles (ControlResource::style) and control data.
enum : unsigned long {
    BKS_SQUARETABS = 0x0000,
    BKS_ROUNDEDTABS = 0x0100,
    BKS_POLYGONTABS = 0x0200,
    BKS_STATUSTEXTLEFT = 0x0000,
    BKS_STATUSTEXTRIGHT = 0x1000,
    BKS_STATUSTEXTCENTER = 0x2000,
    BKS_TABTEXTLEFT = 0x0000,
    BKS_TABTEXTRIGHT = 0x4000,
    BKS_TABTEXTCENTER = 0x8000,
    BKS_MAJORTABTOP = 0x0040,  // tabs are always along the top
};
// Control data: "width height" of the major tabs in pixels (for example
// "85 30"); without it the tabs fit their texts.

enum : ULONG {
    BKM_CALCPAGERECT = 0x0353,       // mp1 RECTL*, mp2 1: window rect -> page rect, 0: back
    BKM_DELETEPAGE = 0x0354,         // mp1 page id, mp2 BKA_SINGLE or BKA_ALL
    BKM_INSERTPAGE = 0x0355,         // mp1 reference page id, mp2 MPFROM2SHORT(style, order) -> page id, 0 failed
    BKM_TURNTOPAGE = 0x0357,         // mp1 page id
    BKM_QUERYPAGECOUNT = 0x0358,     // -> number of pages
    BKM_QUERYPAGEID = 0x0359,        // mp1 page id, mp2 MPFROM2SHORT(BKA_FIRST/LAST/NEXT/PREV/TOP, 0) -> page id, 0 none
    BKM_QUERYPAGEDATA = 0x035A,      // mp1 page id -> data
    BKM_QUERYPAGEWINDOWHWND = 0x035B,// mp1 page id -> window
    BKM_QUERYTABTEXT = 0x035D,       // mp1 page id, mp2 String* to fill -> length
    BKM_SETDIMENSIONS = 0x035E,      // mp1 MPFROM2SHORT(width, height), mp2 BKA_MAJORTAB
    BKM_SETPAGEDATA = 0x035F,        // mp1 page id, mp2 data
    BKM_SETPAGEWINDOWHWND = 0x0360,  // mp1 page id, mp2 window (a loaded dialog)
    BKM_SETSTATUSLINETEXT = 0x0361,  // mp1 page id, mp2 const char*
    BKM_SETTABTEXT = 0x0363,         // mp1 page id, mp2 const char* ("~" mnemonics)
    BKM_QUERYSTATUSLINETEXT = 0x0366,// mp1 page id, mp2 String* to fill -> length
};
// Page styles (low half of BKM_INSERTPAGE's mp2) and orders (high half).
enum : USHORT {
    BKA_STATUSTEXTON = 0x0001,
    BKA_MAJOR = 0x0040,
    BKA_MINOR = 0x0080,
    BKA_AUTOPAGESIZE = 0x0100,
    BKA_LAST = 0x0002,
    BKA_FIRST = 0x0004,
    BKA_NEXT = 0x0008,
    BKA_PREV = 0x0010,
    BKA_TOP = 0x0020,
    BKA_SINGLE = 0x0001,
    BKA_ALL = 0x0004,
    BKA_MAJORTAB = 0x0001,
};
// BKN_PAGESELECTED: mp2 points at this (valid during the notice).
struct PAGESELECTNOTIFY {
    HWND hwndBook = 0;
    ULONG ulPageIdCur = 0;  // the page turned from (0: none)
    ULONG ulPageIdNew = 0;
};
// BKN_NEWPAGESIZE: mp2 = the notebook's handle; sent when the page area
// changes size (after the pages were sized when BKA_AUTOPAGESIZE).
// KIT_PROP_PAGE: the top page id (get); set turns to that page.

// ---- Container (GUICONTAINER), details view ------------------------------
// Column data kinds.
enum : ULONG {
    CFA_BITMAPORICON = 0x0100,  // an Image
    CFA_STRING = 0x0004,        // a text
    CFA_DATE = 0x0020,          // day, month, year
    CFA_ULONG = 0x0008,         // an unsigned 32-bit number, right-aligned
};
struct CDATE {
    int day = 0;
    int month = 0;
    int year = 0;
};
// A column description; allocated and owned by the container.
struct FIELDINFO {
    ULONG flData = CFA_STRING;
    String title;               // null or empty: no title
    FIELDINFO* pNextFieldInfo = nullptr;
};
// A record; allocated and owned by the container. Its view texts are set
// directly (as in the icon, name, text and tree views); the column fields
// through CnrSetField* by column.
struct RECORDCORE {
    String pszIcon;
    String pszName;
    String pszText;
    String pszTree;
    RECORDCORE* preccNextRecord = nullptr;
    void* userData = nullptr;
};
using PRECORDCORE = RECORDCORE*;
using PFIELDINFO = FIELDINFO*;

// Record emphasis.
enum : ULONG { CRA_SELECTED = 0x0001, CRA_CURSORED = 0x0004, CRA_INUSE = 0x0008 };

// Every call works from any thread (carried out on the GUI thread).
// count descriptions chained by pNextFieldInfo; nullptr when count < 1.
PFIELDINFO CnrAllocColumns(const _WINDOW& container, int count);
// Inserts count chained descriptions from first at the end of the columns;
// refresh 1 shows them at once.
bool CnrInsertColumns(const _WINDOW& container, PFIELDINFO first, int count, bool refresh);
// Removes and frees every column description.
void CnrFreeColumns(const _WINDOW& container);
// count records chained by preccNextRecord; nullptr when count < 1.
PRECORDCORE CnrAllocRecords(const _WINDOW& container, int count);
// Inserts one allocated record at the end (shown with its current texts).
bool CnrInsertRecord(const _WINDOW& container, PRECORDCORE record);
void CnrSetFieldText(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column, const String& text);
void CnrSetFieldImage(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column, const Image& image);
void CnrSetFieldDate(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column, CDATE date);
void CnrSetFieldNumber(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column, unsigned long number);
// Field values as stored (empty / 0 when never set).
String CnrFieldText(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column);
Image CnrFieldImage(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column);
CDATE CnrFieldDate(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column);
unsigned long CnrFieldNumber(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column);
bool CnrFieldIsSet(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column);
// Shows a record's changed texts and fields.
void CnrRefreshRecord(const _WINDOW& container, PRECORDCORE record);
// Removes and frees every record, then refreshes.
void CnrFreeAllRecords(const _WINDOW& container);
// Inserted records in order: the first (nullptr: none) and the one after record.
PRECORDCORE CnrFirstRecord(const _WINDOW& container);
PRECORDCORE CnrNextRecord(const _WINDOW& container, PRECORDCORE record);
int CnrRecordCount(const _WINDOW& container);
// The first record, searched from the first one, whose pszText begins with
// prefix (case-sensitive); nullptr when none.
PRECORDCORE CnrSearchString(const _WINDOW& container, const String& prefix);
// Sets (on 1) or clears an emphasis. Selected and in-use are single: giving
// one record moves it from the record that had it. The container's
// properties KIT_PROP_CNR_SELECTED (36), KIT_PROP_CNR_CURSORED (37) and
// KIT_PROP_CNR_INUSE (38) give the record (as a long; 0 none) and, when
// set, move that emphasis to the record given (0 clears it).
void CnrSetEmphasis(const _WINDOW& container, PRECORDCORE record, ULONG emphasis, bool on);
ULONG CnrEmphasis(const _WINDOW& container, PRECORDCORE record);
inline PRECORDCORE CnrRecordOf(long property) { return reinterpret_cast<PRECORDCORE>(property); }
// Notices: CN_ENTER (Enter or double click) with mp2 = the record under the
// cursor (PRECORDCORE, nullptr when none). CN_REALLOCPSZ with mp2 =
// CNREDITDATA* when an in-place edit (Alt + click on a text field) ends with
// a text longer than the field held: a non-zero answer lets the new text in;
// CnrDefaultReallocPsz is the kit's standard answer. (In-place editing is
// not offered yet, so CN_REALLOCPSZ is not sent.)
struct CNREDITDATA {
    HWND hwndCnr = 0;
    PRECORDCORE pRecord = nullptr;
    PFIELDINFO pFieldInfo = nullptr;
    ULONG cbText = 0;  // bytes of the new text
};
MRESULT CnrDefaultReallocPsz(MPARAM mp2);

// ---- Status bar, status fields, tool bar ---------------------------------
// GUISTATUSBAR and GUITOOLBAR hold controls (children with parentId);
// KIT_PROP_HEIGHT, KIT_PROP_VISIBLE. GUISTATUSFIELD: KIT_PROP_TEXT.
// The tool bar lies along the top edge of its window and spans its width;
// a status bar loaded as wide as its window keeps that width, its fields
// keeping their margins and gaps and sharing the width gained or lost.

// ---- Picture buttons (GUIPICBUTTON) ---------------------------------------
// Pictures: the resource text names icon resource ids ("1001" or
// "1 1002 1003 1004"); KIT_MSG_SET_PICTURE mp1 = picture index, mp2 =
// const Image* sets one. KIT_PROP_PICTURE_INDEX chooses the one shown.
// Notices: PICBUTTON_CLICKED (0) on a click, PICBUTTON_POINTER_OVER (4)
// whenever the pointer moves over it. Before painting, the owner gets
// WM_DRAWITEM (mp1 = id, mp2 = OWNERITEM*) for item 4; a non-zero answer
// means the owner drew the picture. Disabled buttons show it halftoned.
struct OWNERITEM {
    HWND hwnd = 0;
    HPS hps = 0;        // draw with WinDrawPointer / GpiSavePS on it
    ULONG fsState = 0;  // 1: enabled
    ULONG idItem = 0;   // 4: the picture
    long x = 0;         // picture's left and bottom in the button (y up)
    long y = 0;
    RECTL rclItem;      // the whole button
};
inline constexpr ULONG PICBUTTON_ITEM_PICTURE = 4;
// Presentation space helpers for owner drawing.
long GpiSavePS(HPS ps);
bool GpiRestorePS(HPS ps, long id);
bool GpiCreateLogColorTable(HPS ps, ULONG options, long format, long start, long count, const long* table);
inline constexpr long LCOLF_RGB = 1;
inline constexpr ULONG LCOL_RESET = 1;

// ---- Graph (GUIGRAPH) ---------------------------------------------------
// Items 0..count-1 with a 16-bit value and a label. KIT_PROP_GRAPH_COUNT
// 1..100 (others ignored); KIT_PROP_GRAPH_TYPE 0 bars with axes, 1 pie of
// the first 20 items; KIT_PROP_GRAPH_COLOUR bar colour index (0 green,
// 1 red, 2 blue, 3 yellow, 4 pale grey, 5 cyan, 6 magenta, 7 dark grey);
// KIT_PROP_GRAPH_SCALE the scale maximum (lower than before clears the
// values; a value set above it raises it); KIT_PROP_GRAPH_XTITLE / YTITLE
// (30 characters kept). GraphSetValue, GraphSetLabel, GraphShow: window.h.
inline constexpr int kGraphMaxItems = 100;
inline constexpr int kGraphMaxSlices = 20;
// The value stored for an item (0 when unset or outside the count).
int GraphValue(const _WINDOW& graph, int item);
String GraphLabel(const _WINDOW& graph, int item);

// ---- Timer (GUITIMER) -----------------------------------------------------
// KIT_PROP_TIMER_INTERVAL in ms (resource control data: the interval,
// default 1000); KIT_PROP_ENABLED 1 starts the count anew, 0 stops it.
// Each interval: WM_CONTROL KIT_NOTIFY_TIMER_TICK. Resource style without
// WS_VISIBLE... the timer is never shown; WS_DISABLED: created stopped.

// ---- Extended entry field (GUIXENTRYFLD) ---------------------------------
// KIT_PROP_TEXT; EN_CHANGE on every change. On gaining the focus the field
// shows its text left-aligned for editing, on losing it trimmed and
// right-aligned; while it rewrites its own text KIT_PROP_STATE has
// XENTRY_STATE_REFORMATTING (0x200) set, so that those change notices can
// be told from typing. ES_READONLY fields never rewrite.
