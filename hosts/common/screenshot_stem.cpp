// The name a live host's screenshot or recording takes (screenshot_stem.h).
#include "hosts/common/screenshot_stem.h"

#include <ctime>

namespace pc {

std::string ScreenshotStem() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char stem[40];
  std::strftime(stem, sizeof stem, "qor-%Y%m%d-%H%M%S", &local);
  return stem;
}

}  // namespace pc
