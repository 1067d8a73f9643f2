// libdecor pointed at its cairo plugin alone, through a folder of the process's own that lists only that plugin.
#include "wayland/wayland_frame_plugin.hpp"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace korvelin {
namespace {

// libdecor loads every plugin in the folders LIBDECOR_PLUGIN_DIR lists and keeps the one of highest priority;
// the folder below holds one link, to the cairo plugin, for as long as the window takes to be made.
class OneFramePlugin {
public:
    ~OneFramePlugin() { Remove(); }

    void Make(const std::filesystem::path& plugin, const char* runtime) {
        std::string pattern = std::string(runtime) + "/korvelin-frame-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder_ = pattern;
        std::error_code failed;
        std::filesystem::create_symlink(plugin, folder_ / plugin.filename(), failed);
        if (failed || setenv("LIBDECOR_PLUGIN_DIR", folder_.c_str(), 1) != 0) {
            Remove();
        }
    }

    void Remove() {
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
            folder_.clear();
        }
    }

private:
    std::filesystem::path folder_;
};

OneFramePlugin& Choice() {
    static OneFramePlugin choice;
    return choice;
}

// libdecor's plugins lie in libdecor/plugins-1 beside the library itself, as its build installs them.
std::filesystem::path CairoPluginBesideLibdecor() {
    void* libdecor = dlopen("libdecor-0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (libdecor == nullptr) {
        return {};
    }
    char origin[PATH_MAX] = {};
    const bool found = dlinfo(libdecor, RTLD_DI_ORIGIN, origin) == 0;
    dlclose(libdecor);
    if (!found) {
        return {};
    }
    std::filesystem::path plugin = std::filesystem::path(origin) / "libdecor" / "plugins-1" / "libdecor-cairo.so";
    std::error_code failed;
    return std::filesystem::is_regular_file(plugin, failed) ? plugin : std::filesystem::path{};
}

}  // namespace

void ChooseTheCairoFrame() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (std::getenv("LIBDECOR_PLUGIN_DIR") != nullptr || runtime == nullptr || runtime[0] != '/') {
        return;
    }
    const std::filesystem::path plugin = CairoPluginBesideLibdecor();
    if (!plugin.empty()) {
        Choice().Make(plugin, runtime);
    }
}

void ForgetTheFrameChoice() { Choice().Remove(); }

}  // namespace korvelin
