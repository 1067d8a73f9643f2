// The command the end-to-end tests start: the korvelin built here, or the one KORVELIN_E2E_PROGRAM names.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace korvelin::e2e {

// KORVELIN_E2E_PROGRAM, when set, is a command line whose words are parted by spaces, such as a wine runner and
// korvelin.exe: the same tests then drive that program. KORVELIN_BINARY is the program this build made.
inline std::vector<std::string> ProgramUnderTest() {
    const char* chosen = std::getenv("KORVELIN_E2E_PROGRAM");
    std::vector<std::string> command;
    std::istringstream words(chosen != nullptr ? chosen : "");
    for (std::string word; words >> word;) {
        command.push_back(word);
    }
    if (command.empty()) {
        command.emplace_back(KORVELIN_BINARY);
    }
    return command;
}

}  // namespace korvelin::e2e
