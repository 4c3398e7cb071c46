// The cost model as data: providers, rate periods, services and COST.INI.
#pragma once

#include <cstdint>

#include "kit/string.h"

inline constexpr int kProviderCapacity = 10;     // providers 0..9
inline constexpr int kProviderFieldCount = 67;   // fields 0..66 of a ProviderRecord
inline constexpr int kServiceLinkCapacity = 50;  // services 0..49

// Fields of a ProviderRecord.
enum : int {
    PROVIDER_MONTHLY_CHARGE = 0,     // "9.95"
    PROVIDER_FREE_HOURS = 1,         // "3"
    PROVIDER_FIRST_RATE_PERIOD = 2,  // rate period k (0..7) holds fields 2 + 8k .. 9 + 8k
    PROVIDER_MONTH_BEGIN_DAY = 66,   // "1"
};

// The eight consecutive fields of one rate period.
struct RatePeriod {
    static constexpr int kCount = 8;           // periods per provider
    static constexpr int kFieldCount = 8;      // fields per period
    static constexpr int kWeekdays = 0;        // Monday to Friday: "1" on
    static constexpr int kSaturday = 1;
    static constexpr int kSunday = 2;
    static constexpr int kFrom = 3;            // "hh:mm:ss"
    static constexpr int kTo = 4;              // "hh:mm:ss"
    static constexpr int kCostPerUnit = 5;     // ".05"
    static constexpr int kSecondsPerUnit = 6;  // "60"
    static constexpr int kApplyFreeHours = 7;  // "1" on
    // Field number of an offset of period k (0..7).
    static constexpr int Field(int k, int offset) {
        return PROVIDER_FIRST_RATE_PERIOD + kFieldCount * k + offset;
    }
};

// 67 texts as entered; an empty value is held as ".".
struct ProviderRecord {
    String field[kProviderFieldCount];
};

struct ProviderTableRecord {
    String names[kProviderCapacity];
    ProviderRecord records[kProviderCapacity];
    std::int16_t lastIndex = -1;  // -1: no provider; at most 9
};

struct ServiceLinksRecord {
    String names[kServiceLinkCapacity];  // as they appear in the log
    std::int16_t providerIndex[kServiceLinkCapacity] = {};
    std::int16_t lastIndex = -1;  // -1: no service; at most 49
};

extern ProviderTableRecord ProviderTable;
extern ServiceLinksRecord ServiceLinks;
// Each service's name without trailing blanks, ",", its provider as two digits.
extern String ServiceProviderIndex;

// The product name, string 1004 of the program's string table.
inline constexpr int STR_COST_APPLICATION = 1004;
// Used when no string table gives 1004.
inline constexpr const char* kCostApplicationFallback = "Quorvant";
// The placeholder of an empty ProviderRecord field.
inline constexpr const char* kEmptyFieldPlaceholder = ".";

String CostFileName();         // "COST.INI" qualified against the current directory
String CostApplicationName();  // string 1004

void ClearCostTables();            // both last indexes -1; contents stay
void LoadCostFile();               // reads COST.INI when it exists, then BuildServiceProviderIndex
bool SaveCostFile();               // writes the six keys; false when COST.INI was not written
void SetupDefaultCosts();          // the default provider and service when both tables are empty
void BuildServiceProviderIndex();  // rebuilds ServiceProviderIndex
// Stores text into a field (0..66) of the provider selected in listbox 3050
// of ProvidersPage; "" is stored as "."; nothing when none is selected.
void SetProviderRecordField(std::int16_t field, const String& text);
// The same for a given provider index; nothing outside 0..last or 0..66.
void StoreProviderRecordField(std::int16_t provider, std::int16_t field, const String& text);
