#pragma once

#include <cstdint>
#include <string>

namespace corvane::os {

/// Shows a modal message box and waits for the user. `type` takes the Windows MB_ numbers for its buttons
/// (MB_OK 0 to MB_RETRYCANCEL 5) and icons; the result is the Windows number of the button pressed (IDOK 1,
/// IDCANCEL 2, ...), or 0 when no box could be shown.
int32_t ShowMessageBox(const std::string& text, const std::string& title, uint32_t type);

}  // namespace corvane::os
