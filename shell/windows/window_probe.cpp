// A hidden window of a class every Windows has, made and destroyed at once, to learn whether any can be made.
#include "windows/window_probe.hpp"

#include <windows.h>

namespace korvelin {
namespace {

// Windows' words for `error`, in UTF-8 and without the line break Windows ends them with; empty for no error.
std::string SystemWords(DWORD error) {
    if (error == ERROR_SUCCESS) {
        return {};
    }
    wchar_t* words = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::string text;
    if (length > 0) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, words, static_cast<int>(length), nullptr, 0, nullptr,
                                              nullptr);
        text.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, words, static_cast<int>(length), text.data(), bytes, nullptr, nullptr);
    }
    LocalFree(words);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
        text.pop_back();
    }
    return text.empty() ? "error " + std::to_string(error) : text;
}

}  // namespace

std::optional<std::string> WhyNoWindowCanBeMade() {
    SetLastError(ERROR_SUCCESS);
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        return SystemWords(GetLastError());
    }
    DestroyWindow(window);
    return std::nullopt;
}

}  // namespace korvelin
