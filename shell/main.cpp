// Korvelin: builds the window with its bead sprites and runs it; reports any run-time error.
#include <cstdlib>
#include <exception>
#include <string>

#include <SDL.h>

#include "error_report.hpp"
#include "layout.hpp"
#include "checked.hpp"
#include "form1.hpp"
#include "form1_description.hpp"
#include "sdl_toolkit.hpp"

int main(int /*argc*/, char* /*argv*/[]) {
    korvelin::KeepStandardStreamsOpen();
    try {
        korvelin::SpriteStore Image1 = korvelin::CreateBeadSprites();
        korvelin::SdlToolkit sdl(korvelin::Form1Description(), Image1);
        korvelin::Form1 form(sdl, Image1);
        form.Form_Load();
    } catch (const korvelin::RuntimeError& error) {
        korvelin::ReportRuntimeError(error.what());
    } catch (const std::exception& error) {
        korvelin::ReportRuntimeError(std::string("Internal error: ") + error.what());
    }
    return EXIT_FAILURE;
}
