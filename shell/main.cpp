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

}  // namespace

int main(int /*argc*/, char* /*argv*/[]) {
    try {
        korvelin::SpriteStore Image1 = korvelin::CreateBeadSprites();
        korvelin::SdlToolkit sdl(korvelin::Form1Description(), Image1);
        korvelin::Form1 form(sdl, Image1);
        form.Form_Load();
    } catch (const korvelin::RuntimeError& error) {
        Report(error.what());
    } catch (const std::exception& error) {
        Report(std::string("Internal error: ") + error.what());
    }
    return EXIT_FAILURE;
}
