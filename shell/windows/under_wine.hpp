// Whether the Windows program runs under wine, whose windows show on an X server.
#pragma once

namespace korvelin {

/// True under wine, whose ntdll says which wine it is; Windows' own ntdll has no such call.
[[nodiscard]] bool RunsUnderWine();

}  // namespace korvelin
