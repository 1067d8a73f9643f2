// Reporting a run-time error: clear words on stderr and in a message box that ends with the program.
#pragma once

#include <string>

namespace korvelin {

/// Says "korvelin: MESSAGE" on stderr and shows it in a message box until the user dismisses it.
/// The box belongs to this process: SDL may show it from a child process of its own, which then
/// ends when this process ends; and a termination request while the box is up ends the program
/// at once with status 1, the status of the error it reports.
void ReportRuntimeError(const std::string& message);

/// The words as the message box shows them: broken at spaces into lines of at most some 64 characters (a word
/// longer than that keeps its own line), so that the box fits a screen.
[[nodiscard]] std::string WrappedForTheBox(const std::string& message);

}  // namespace korvelin
