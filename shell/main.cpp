// Korvelin: builds the window with its bead sprites and runs it; reports any run-time error.
#include <cstdlib>
#include <exception>
#include <string>

#include <SDL.h>

#include "error_report.hpp"
#include "process_edge.hpp"
#include "layout.hpp"
#include "checked.hpp"
#include "form1.hpp"
#include "form1_description.hpp"
#include "sdl_toolkit.hpp"

namespace {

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
    korvelin::ReportRuntimeError(error ? Describe(error) : std::string("Internal error: the program was terminated"));
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int /*argc*/, char* /*argv*/[]) {
    korvelin::KeepStandardStreamsOpen();
    korvelin::SurviveBrokenPipes();
    korvelin::EndInWordsAtResourceLimits();
    std::set_terminate(ReportTermination);
    try {
        korvelin::SpriteStore Image1 = korvelin::CreateBeadSprites();
        korvelin::SdlToolkit sdl(korvelin::Form1Description(), Image1);
        korvelin::Form1 form(sdl, Image1);
        form.Form_Load();
    } catch (const std::exception&) {
        korvelin::ReportRuntimeError(Describe(std::current_exception()));
    }
    return EXIT_FAILURE;
}
