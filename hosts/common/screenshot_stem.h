#pragma once
// The name a live host's screenshot or recording takes: the moment it was made.

#include <string>

namespace pc {

// qor-YYYYMMDD-HHMMSS at the user's local time, now; the host adds the extension.
std::string ScreenshotStem();

}  // namespace pc
