// A probe the window-start benchmark preloads into the window host: at every frame the host
// presents, it looks at what is about to be shown, and the first time more than a tenth of it is
// not black (the viewer's menu; the DOS prompt and the cleared screen before it are black), it
// writes the milliseconds since the launcher's stamp to the launcher's pipe, once.
//
// QOR_PROBE_T0  the launcher's CLOCK_MONOTONIC reading in nanoseconds, taken just before it
//               started the program
// QOR_PROBE_FD  the pipe to write "<milliseconds>\n" to

#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool reported = false;

long long NowNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// More than a tenth of the frame about to be presented is not black.
bool IsMostlyDrawn(SDL_Renderer* renderer) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
    return false;
  }
  std::vector<Uint32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) !=
      0) {
    return false;
  }
  std::size_t drawn = 0;
  for (Uint32 p : pixels) drawn += (p & 0xFFFFFFu) != 0;
  return drawn * 10 > pixels.size();
}

void Report(long long stamp) {
  const char* t0 = std::getenv("QOR_PROBE_T0");
  const char* fd = std::getenv("QOR_PROBE_FD");
  if (t0 == nullptr || fd == nullptr) return;
  char line[64];
  int n =
      std::snprintf(line, sizeof line, "%.3f\n", static_cast<double>(stamp - std::atoll(t0)) / 1e6);
  if (write(std::atoi(fd), line, static_cast<std::size_t>(n)) < 0) std::perror("probe");
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (!reported) {
    long long stamp = NowNanoseconds();
    if (IsMostlyDrawn(renderer)) {
      reported = true;
      Report(stamp);
    }
  }
  real(renderer);
}
