// korvelin_screenshot <binary> <out.png> [delay_ms]: runs the program on a private Xvfb and saves its client area.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "x_session.hpp"

namespace {

using korvelin::e2e::Milliseconds;

int Run(const std::string& binary, const std::string& out, Milliseconds delay) {
    korvelin::e2e::XServer server;
    korvelin::e2e::Program program(binary, &server);
    const Window window = program.WaitForWindow();
    if (window == None) {
        std::fprintf(stderr, "korvelin_screenshot: %s showed no window; its stderr:\n%s", binary.c_str(),
                     program.Stderr().c_str());
        return 1;
    }
    std::this_thread::sleep_for(delay);
    korvelin::e2e::SavePng(korvelin::e2e::Screenshot(server.Connection(), window), out);
    // Close it the way a person would, so a shot never leaves a program killed mid-frame without need.
    korvelin::e2e::ClosePolitely(server.Connection(), window);
    if (!program.WaitForExit(Milliseconds(2000))) {
        program.Kill();
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s <binary> <out.png> [delay_ms, default 1000]\n", argv[0]);
        return 2;
    }
    try {
        const Milliseconds delay(argc == 4 ? std::stol(argv[3]) : 1000L);
        return Run(argv[1], argv[2], delay);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvelin_screenshot: %s\n", error.what());
        return 1;
    }
}
