/*
 * Holds the provider and service tables of the cost settings and moves them between memory and
 * COST.INI. Loading and saving mirror each other: the same keys, 16-bit numbers as two bytes, and
 * the fields of all providers as one flat list. A change to one side has to be made on the other
 * too. Counts are clamped to the table capacities in both directions, so no loop runs past an
 * array. ServiceProviderIndex is a text derived from the service links and is rebuilt at the end
 * of each load.
 */
#include "engine/cost_tables.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display_texts.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/files.h"
#include "kit/profile.h"
#include "kit/window.h"

// In both tables lastIndex is the position of the last entry in use: -1 means empty and 0 means
// one entry.
ProviderTableRecord ProviderTable;
ServiceLinksRecord ServiceLinks;
String ServiceProviderIndex;

namespace {

constexpr int kProviderListId = 3050;  // listbox of ProvidersPage

// 16-bit values are stored little-endian whatever the host.
void PutShort(std::uint8_t* out, std::int16_t value) {
    // Split as unsigned, so a negative value keeps its bit pattern: -1 is stored as FF FF, and
    // GetShort turns that back into -1.
    const auto bits = static_cast<std::uint16_t>(value);
    out[0] = static_cast<std::uint8_t>(bits & 0xFF);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t GetShort(const std::uint8_t* in) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}

// A stored last index of exactly 2 bytes, brought into -1..capacity-1 (a
// file never written by us may hold anything); false when the size differs.
bool ReadLastIndex(const Profile& profile, const String& app, const char* key, int capacity,
                   std::int16_t& lastIndex) {
    const std::vector<std::uint8_t> bytes = profile.Query(app, key);
    // On a missing or odd-sized entry lastIndex keeps the value it had.
    if (bytes.size() != 2) return false;
    const std::int16_t stored = GetShort(bytes.data());
    // A stored -5 becomes -1, and anything past the end becomes capacity - 1.
    lastIndex = static_cast<std::int16_t>(std::clamp<int>(stored, -1, capacity - 1));
    return true;
}

void WriteLastIndex(Profile& profile, const String& app, const char* key, std::int16_t lastIndex) {
    std::uint8_t bytes[2];
    PutShort(bytes, lastIndex);
    profile.Write(app, key, bytes, sizeof bytes);
}

// The number of entries a last index counts, never beyond the capacity.
int CountOf(std::int16_t lastIndex, int capacity) { return std::clamp<int>(lastIndex + 1, 0, capacity); }

}  // namespace

String CostFileName() { return FullPath("COST.INI"); }

String CostApplicationName() {
    String name = GuiStrTable(STR_COST_APPLICATION);
    // Load and save both look up their keys under this name, so it must be the same each time and
    // not empty.
    if (name.IsEmpty()) name = kCostApplicationFallback;
    return name;
}

// Only the counts are reset. Names and records stay in memory, but no loop here reads past the
// count.
void ClearCostTables() {
    ProviderTable.lastIndex = -1;
    ServiceLinks.lastIndex = -1;
}

// Doesn't clear the tables first: when the file is missing or can't be opened, they keep what they
// held. The derived index is rebuilt in every case.
void LoadCostFile() {
    const String fileName = CostFileName();
    if (FileExists(fileName)) {
        if (std::unique_ptr<Profile> profile = OpenProfile(fileName)) {
            const String app = CostApplicationName();

            ReadLastIndex(*profile, app, "Ctypes", kProviderCapacity, ProviderTable.lastIndex);
            const int providers = CountOf(ProviderTable.lastIndex, kProviderCapacity);
            profile->ReadStrings(app, "Ctype", ProviderTable.names, providers);
            if (providers > 0) {
                // Field f of provider p stands at p * kProviderFieldCount + f. The loop below
                // undoes this with a division and a remainder.
                std::vector<String> fields(static_cast<std::size_t>(providers) * kProviderFieldCount);
                const int read = profile->ReadStrings(app, "CtypeData", fields.data(),
                                                      static_cast<int>(fields.size()));
                // Runs over the strings really read, so a shorter list in the file leaves the
                // remaining fields unchanged.
                for (int i = 0; i < read; ++i)
                    ProviderTable.records[i / kProviderFieldCount].field[i % kProviderFieldCount] =
                        fields[static_cast<std::size_t>(i)];
            }

            ReadLastIndex(*profile, app, "Cservs", kServiceLinkCapacity, ServiceLinks.lastIndex);
            const int services = CountOf(ServiceLinks.lastIndex, kServiceLinkCapacity);
            profile->ReadStrings(app, "Cserv", ServiceLinks.names, services);
            if (services > 0) {
                const std::vector<std::uint8_t> bytes = profile->Query(app, "Cservtype");
                // All or nothing: unless there are exactly two bytes for each service, the
                // provider numbers aren't touched.
                if (bytes.size() == static_cast<std::size_t>(2 * services))
                    for (int i = 0; i < services; ++i)
                        ServiceLinks.providerIndex[i] = GetShort(&bytes[static_cast<std::size_t>(2 * i)]);
            }
        }
    }
    BuildServiceProviderIndex();
}

bool SaveCostFile() {
    std::unique_ptr<Profile> profile = OpenProfile(CostFileName());
    if (!profile) return false;
    const String app = CostApplicationName();

    const int providers = CountOf(ProviderTable.lastIndex, kProviderCapacity);
    // Written from the clamped count, not from lastIndex itself, so the stored index matches the
    // number of names that follow.
    WriteLastIndex(*profile, app, "Ctypes", static_cast<std::int16_t>(providers - 1));
    profile->WriteStrings(app, "Ctype", ProviderTable.names, providers);
    if (providers > 0) {
        std::vector<String> fields;
        fields.reserve(static_cast<std::size_t>(providers) * kProviderFieldCount);
        // Provider by provider, in the order LoadCostFile expects. A change in kProviderFieldCount
        // would shift every field after the first provider in existing files.
        for (int p = 0; p < providers; ++p)
            for (int f = 0; f < kProviderFieldCount; ++f) fields.push_back(ProviderTable.records[p].field[f]);
        profile->WriteStrings(app, "CtypeData", fields.data(), static_cast<int>(fields.size()));
    }

    const int services = CountOf(ServiceLinks.lastIndex, kServiceLinkCapacity);
    WriteLastIndex(*profile, app, "Cservs", static_cast<std::int16_t>(services - 1));
    profile->WriteStrings(app, "Cserv", ServiceLinks.names, services);
    if (services > 0) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(2 * services));
        for (int i = 0; i < services; ++i) PutShort(&bytes[static_cast<std::size_t>(2 * i)], ServiceLinks.providerIndex[i]);
        profile->Write(app, "Cservtype", bytes.data(), bytes.size());
    }
    return profile->Save();  // a failed write leaves the old file
}

// Entries follow each other without a separator: ALPHA with provider 3 and BETA with provider 12
// give "ALPHA,03BETA,12". The two-digit number marks where an entry ends. Call this again after
// changing the links, since the text doesn't follow by itself.
void BuildServiceProviderIndex() {
    String index = String::Empty();
    const int services = CountOf(ServiceLinks.lastIndex, kServiceLinkCapacity);
    for (int i = 0; i < services; ++i) {
        index += GuiStrRTrim(ServiceLinks.names[i]);
        index += ",";
        index += ZeroPad(GuiStr(ServiceLinks.providerIndex[i]), 2);
    }
    ServiceProviderIndex = index;
}

void StoreProviderRecordField(std::int16_t provider, std::int16_t field, const String& text) {
    // Checked against the capacity as well, because lastIndex is a plain variable that other code
    // can set.
    if (provider < 0 || provider > ProviderTable.lastIndex || provider >= kProviderCapacity) return;
    if (field < 0 || field >= kProviderFieldCount) return;
    String& target = ProviderTable.records[provider].field[field];
    // An empty text is never stored as such, a placeholder takes its place.
    target = text.IsEmpty() ? String(kEmptyFieldPlaceholder) : text;
}

void SetProviderRecordField(std::int16_t field, const String& text) {
    if (!ProvidersPage.IsLoaded()) return;
    _WINDOW providerList;
    providerList.Set(ProvidersPage, kProviderListId);
    // The row number is used directly as the provider's index, so the list must show the providers
    // in table order. A negative number means no row is selected.
    const std::int16_t selected = providerList.GetShort(KIT_PROP_SELECTED);
    if (selected < 0) return;
    StoreProviderRecordField(selected, field, text);
}

void SetupDefaultCosts() {
    // Fills in the example entries only when both tables are empty, so it belongs after loading:
    // one entry in either table is enough to leave everything alone.
    if (ProviderTable.lastIndex != -1 || ServiceLinks.lastIndex != -1) return;

    ProviderTable.lastIndex = 0;
    ProviderTable.names[0] = "Internet Provider";
    String* field = ProviderTable.records[0].field;
    field[PROVIDER_MONTHLY_CHARGE] = "9.95";
    field[PROVIDER_FREE_HOURS] = "3";
    field[RatePeriod::Field(0, RatePeriod::kWeekdays)] = "1";
    field[RatePeriod::Field(0, RatePeriod::kSaturday)] = "1";
    field[RatePeriod::Field(0, RatePeriod::kSunday)] = "1";
    // This period covers the whole day and, with the three flags above, every day of the week.
    field[RatePeriod::Field(0, RatePeriod::kFrom)] = "00:00:00";
    field[RatePeriod::Field(0, RatePeriod::kTo)] = "23:59:59";
    field[RatePeriod::Field(0, RatePeriod::kCostPerUnit)] = ".05";
    field[RatePeriod::Field(0, RatePeriod::kSecondsPerUnit)] = "60";
    field[RatePeriod::Field(0, RatePeriod::kApplyFreeHours)] = "1";
    // Fills the unused rate periods, from the second one up to the field before the month's first
    // day. This relies on the periods lying next to each other in front of that field.
    for (int f = RatePeriod::Field(1, 0); f < PROVIDER_MONTH_BEGIN_DAY; ++f) field[f] = kEmptyFieldPlaceholder;
    field[PROVIDER_MONTH_BEGIN_DAY] = "1";

    ServiceLinks.lastIndex = 0;
    ServiceLinks.names[0] = "Service name from report";
    // Points to the provider entered above.
    ServiceLinks.providerIndex[0] = 0;
}
