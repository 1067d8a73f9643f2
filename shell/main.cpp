// Korvelin: builds the window with its bead sprites and runs it; reports any run-time error.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <SDL.h>

#include "layout.hpp"
#include "checked.hpp"
#include "form1.hpp"
#include "form1_description.hpp"
#include "sdl_toolkit.hpp"

namespace {

void Report(const std::string& message) {
    std::fprintf(stderr, "korvelin: %s\n", message.c_str());
    // The message box shows only where a display is there; stderr already has the words.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Korvelin - run-time error", message.c_str(), nullptr);
}

// The words the user reads for an error.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const korvelin::RuntimeError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("Internal error: ") + e.what();
    } catch (...) {
        return "Internal error: an unknown exception";
    }
}

// In a browser page the run loop runs from the page's frame callbacks, where no catch of main's can take an
// error: it ends in std::terminate, and is reported here as main reports the rest.
[[noreturn]] void ReportTermination() {
    const std::exception_ptr error = std::current_exception();
    Report(error ? Describe(error) : std::string("Internal error: the program was terminated"));
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int /*argc*/, char* /*argv*/[]) {
    std::set_terminate(ReportTermination);
    try {
        korvelin::SpriteStore Image1 = korvelin::CreateBeadSprites();
        korvelin::SdlToolkit sdl(korvelin::Form1Description(), Image1);
        korvelin::Form1 form(sdl, Image1);
        form.Form_Load();
    } catch (const std::exception&) {
        Report(Describe(std::current_exception()));
    }
    return EXIT_FAILURE;
}
