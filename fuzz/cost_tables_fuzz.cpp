// Any values under the six keys of COST.INI: loading stays inside the
// tables, and the loaded tables price calls and save again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/call_pricing.h"
#include "engine/cost_tables.h"
#include "engine/event_table.h"
#include "kit/date.h"
#include "kit/profile.h"
#include "kit/test_hook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kit::TestHook hook;  // boxes are recorded, not shown
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("cost_tables_fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
        return path;
    }();
    // COST.INI and its folder go when the fuzzer ends.
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
            std::filesystem::remove_all(dir, ignored);
        });
        return true;
    }();
    (void)cleanup;
    hook.Clear();

    // The input is the six values, each ending at the byte sequence "\xFF\xFE".
    const char* keys[] = {"Ctypes", "Ctype", "CtypeData", "Cservs", "Cserv", "Cservtype"};
    std::string_view input(reinterpret_cast<const char*>(data), size);
    {
        auto profile = OpenProfile(CostFileName());
        if (!profile) return 0;
        for (const char* key : keys) {
            const std::size_t end = input.find("\xFF\xFE");
            const std::string_view value = input.substr(0, end);
            if (!value.empty() || end != std::string_view::npos)
                profile->Write(CostApplicationName(), key, value.data(), value.size());
            else
                profile->Remove(CostApplicationName(), key);
            input.remove_prefix(end == std::string_view::npos ? input.size() : end + 2);
        }
        profile->Save();
    }

    ClearCostTables();
    LoadCostFile();
    if (ProviderTable.lastIndex < -1 || ProviderTable.lastIndex >= kProviderCapacity) __builtin_trap();
    if (ServiceLinks.lastIndex < -1 || ServiceLinks.lastIndex >= kServiceLinkCapacity) __builtin_trap();
    SetupDefaultCosts();
    BuildServiceProviderIndex();

    ResetPricingNotices();
    FreeTimeAllowance.nextBillingStart = 0.0;
    ReportDateRange.first = MakeDateValue(1997, 1, 5);
    ReportDateRange.last = MakeDateValue(1997, 3, 3);
    ChargedProviderList = String::Empty();
    for (int i = 0; i <= ServiceLinks.lastIndex; ++i) {
        (void)PriceCall(ServiceLinks.names[i], 36000, 600, MakeDateValue(1997, 3, 3));
        (void)ProviderMonthlyCharges(ServiceLinks.names[i]);
    }
    if (hook.Boxes().size() > 1) __builtin_trap();  // at most one notice per read
    SaveCostFile();
    return 0;
}
