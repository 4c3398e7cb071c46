// Ids of Quorvant's windows, controls, menu items and pictures.
#pragma once

namespace ids {

// Dialogs.
inline constexpr int kMainWindow = 3000;
inline constexpr int kProductInfo = 3016;
inline constexpr int kCreateReportFormat = 3267;
inline constexpr int kFormatFilesPage = 3346;
// The summary and detail pages take 3263 and 3265; the 3264 between them is kReportList, the list
// that both pages hold.
inline constexpr int kSummaryPage = 3263;
inline constexpr int kDetailPage = 3265;
inline constexpr int kChartPage = 3139;
inline constexpr int kCriteriaPage = 3072;
inline constexpr int kDetailFormatPage = 3056;
inline constexpr int kHelpTable = 4000;

// Main window controls.
inline constexpr int kToolBar = 3001;
// Tool bar buttons have ids of their own, apart from the menu items: printing is 3002 here and
// 2019 in the menu. Code that handles or disables such a command has to deal with both.
inline constexpr int kPrintButton = 3002;
inline constexpr int kSaveReportButton = 3003;
inline constexpr int kCopyButton = 3004;
inline constexpr int kFindButton = 3005;
inline constexpr int kOpenButton = 3006;
inline constexpr int kSaveFormatButton = 3007;
inline constexpr int kNewButton = 3008;
inline constexpr int kDeleteButton = 3009;
inline constexpr int kReportNotebook = 3010;
inline constexpr int kStatusBar = 3011;
inline constexpr int kFileNameField = 3012;
inline constexpr int kMessageField = 3013;
inline constexpr int kDateField = 3014;
inline constexpr int kHintTimer = 3015;

// Menu.
inline constexpr int kMenuFile = 2000;
inline constexpr int kMenuNew = 2001;
inline constexpr int kMenuOpen = 2002;
inline constexpr int kMenuSave = 2003;
inline constexpr int kMenuSaveAs = 2004;
inline constexpr int kMenuDelete = 2005;
inline constexpr int kMenuProperties = 2006;
inline constexpr int kMenuEdit = 2007;
inline constexpr int kMenuCopy = 2008;
inline constexpr int kMenuSelectAll = 2009;
inline constexpr int kMenuDeselectAll = 2010;
inline constexpr int kMenuFind = 2011;
inline constexpr int kMenuFindNext = 2012;
inline constexpr int kMenuReport = 2013;
inline constexpr int kMenuSummary = 2014;
inline constexpr int kMenuDetail = 2015;
inline constexpr int kMenuChart = 2016;
inline constexpr int kMenuCriteria = 2017;
inline constexpr int kMenuDetailFormat = 2018;
inline constexpr int kMenuPrint = 2019;
// Carries the same "Save ~As..." text as kMenuSaveAs but sits in the Report submenu, so only the
// id tells the two commands apart.
inline constexpr int kMenuReportSaveAs = 2020;
inline constexpr int kMenuSetup = 2021;
inline constexpr int kMenuCosts = 2022;
inline constexpr int kMenuPreferences = 2023;
inline constexpr int kMenuHelp = 2024;
inline constexpr int kMenuHelpIndex = 2025;
inline constexpr int kMenuGeneralHelp = 2026;
inline constexpr int kMenuUsingHelp = 2027;
inline constexpr int kMenuProductInfo = 2028;

// Product information.
inline constexpr int kInfoGroup = 3017;
inline constexpr int kInfoTitle = 3018;
inline constexpr int kInfoVersion = 3019;
inline constexpr int kInfoNotice1 = 3020;
inline constexpr int kInfoNotice2 = 3021;
inline constexpr int kInfoDescription = 3022;
inline constexpr int kInfoPicture = 3025;

// Pages.
inline constexpr int kFormatFileList = 3347;
// Unique only within a page: the summary and detail lists share it, so a window must be bound
// through its page, as SelectCurrentReportList does.
inline constexpr int kReportList = 3264;
inline constexpr int kChartSummary = 3141;
inline constexpr int kChartDetail = 3142;
inline constexpr int kChartCosts = 3143;
inline constexpr int kChartTransfers = 3144;
inline constexpr int kChartOptions = 3140;
inline constexpr int kPointsLabel = 3145;
inline constexpr int kPointsSpin = 3146;
inline constexpr int kUnitSecs = 3147;
inline constexpr int kUnitMins = 3148;
inline constexpr int kUnitHrs = 3149;
inline constexpr int kGraph = 3151;
inline constexpr int kGraphCaption = 3152;

// The spins are numbered by position, left to right. The two dates are not one run of ids: 3078
// between them is the "To" label, so a loop over 3075..3081 would hit a text control.
inline constexpr int kFirstDateSpin1 = 3075;
inline constexpr int kFirstDateSpin2 = 3076;
inline constexpr int kFirstDateSpin3 = 3077;
inline constexpr int kLastDateSpin1 = 3079;
inline constexpr int kLastDateSpin2 = 3080;
inline constexpr int kLastDateSpin3 = 3081;
inline constexpr int kFromHours = 3083;
inline constexpr int kFromMinutes = 3084;
inline constexpr int kFromSeconds = 3085;
inline constexpr int kToHours = 3086;
inline constexpr int kToMinutes = 3087;
inline constexpr int kToSeconds = 3088;
// The services and transfers rows have the same shape, entry, Yes and No in consecutive ids, with
// the second row 4 higher: 3092 pairs with 3096.
inline constexpr int kServicesEntry = 3091;
inline constexpr int kServicesYes = 3092;
inline constexpr int kServicesNo = 3093;
inline constexpr int kFilesEntry = 3095;
inline constexpr int kFilesYes = 3096;
inline constexpr int kFilesNo = 3097;
inline constexpr int kResetButton = 3098;

// The range spans 13 ids but holds 11 boxes, because 3061 and 3064 are the "Format" and "Total"
// group boxes. Code that steps through it must skip those two.
inline constexpr int kShowConnections = 3058;  // first of the eleven check boxes, 3058..3070

// Icons and tool bar pictures.
inline constexpr int kProgramIcon = 1;
inline constexpr int kInfoIcon2 = 1002;
inline constexpr int kInfoIcon3 = 1003;
inline constexpr int kInfoIcon4 = 1004;
// The tool bar rows in app/resources.cpp repeat these picture ids as text, "1005" for this one, so
// a changed number must be changed there too; the compiler cannot notice a mismatch.
inline constexpr int kFindPicture = 1005;
inline constexpr int kSaveReportPicture = 1006;
inline constexpr int kCopyPicture = 1007;
inline constexpr int kPrintPicture = 1008;
inline constexpr int kNewPicture = 1009;
inline constexpr int kSavePicture = 1010;
inline constexpr int kDeletePicture = 1011;
inline constexpr int kOpenPicture = 1012;

}  // namespace ids
