// The five pages of the settings notebook that edit providers, their
// charges and rate periods, and the services linked to them. Every change
// goes into the cost tables at once; the notebook saves them when it closes.
#pragma once

#include <cstdint>

#include "kit/window.h"

// Dialogs.
inline constexpr int kProvidersPageDialog = 3049;
inline constexpr int kProviderChargesPageDialog = 3270;
inline constexpr int kRatePeriods1To4PageDialog = 3277;
inline constexpr int kRatePeriods5To8PageDialog = 3313;
inline constexpr int kServiceLinksPageDialog = 3040;

// ProvidersPage.
inline constexpr int kProviderList = 3050;
inline constexpr int kProviderNameEntry = 3052;
inline constexpr int kAddProviderButton = 3053;
inline constexpr int kModifyProviderButton = 3054;
inline constexpr int kRemoveProviderButton = 3055;
// ProviderChargesPage.
inline constexpr int kMonthlyChargeEntry = 3272;
inline constexpr int kFreeHoursEntry = 3274;
inline constexpr int kMonthBeginEntry = 3276;
// The rate-period pages: a control's field is its id minus the page's offset.
inline constexpr int kFirstRate1To4Control = 3281;  // field 2
inline constexpr int kLastRate1To4Control = 3312;   // field 33
inline constexpr int kRate1To4FieldOffset = 3279;
inline constexpr int kFirstRate5To8Control = 3314;  // field 34
inline constexpr int kLastRate5To8Control = 3345;   // field 65
inline constexpr int kRate5To8FieldOffset = 3280;
// ServiceLinksPage.
inline constexpr int kServiceList = 3041;
inline constexpr int kServiceNameEntry = 3043;
inline constexpr int kServiceProviderCombo = 3045;
inline constexpr int kAddServiceButton = 3046;
inline constexpr int kModifyServiceButton = 3047;
inline constexpr int kRemoveServiceButton = 3048;

void RegisterCostSetupResources();

// Loads the five pages (when no page set is loaded) and puts them into the
// settings notebook; shows the first provider and the first service.
void InsertCostPages();
// Unloads the pages (when a page set is loaded) and dismisses the notebook.
void RemoveCostPages();

// Fills the four provider pages from provider p.
void ShowProvider(std::int16_t provider);
// A check box state into the selected provider's field: "1" or "0".
void StoreRateFlag(std::int16_t field, std::int16_t state);

MRESULT ProvidersPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT ProviderChargesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT RatePeriods1To4PageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT RatePeriods5To8PageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT ServiceLinksPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

void FillProvidersPage();
void AddProvider();
void ModifyProvider();
void RemoveProvider();
void OnProviderSelected();
void FillServiceLinksPage();
void AddService();
void ModifyService();
void RemoveService();
void ShowServiceLink();

// The ProviderRecord field a control of a provider page edits; -1 none.
int ProviderFieldOfControl(int dialogId, int controlId);
// True for the check boxes of the rate-period pages.
bool IsRateFlagField(int field);
// The change handler of one edited control: its text or check state into
// the selected provider's field.
void OnProviderFieldChanged(const _WINDOW& page, int controlId);
