// Wine told from Windows by the one call only wine's ntdll exports.
#include "windows/under_wine.hpp"

#include <windows.h>

namespace korvelin {

bool RunsUnderWine() {
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

}  // namespace korvelin
