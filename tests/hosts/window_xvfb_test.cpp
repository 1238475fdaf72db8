// The window host in a real window: the demo program run under Xvfb, looked at, typed at with
// xdotool, and closed as a window manager closes a window (WM_DELETE_WINDOW). Skipped where
// Xvfb (or, for typing, xdotool) is missing.
//
// The programs run on the real clock, so on a busy machine they reach each point late. The tests
// therefore wait for what the window shows (the screen drawn, a fade begun, the new mode) or for
// the program's end, each with a generous deadline, and never sleep a fixed time.

#include <gtest/gtest.h>

#if QOR_HAVE_X11

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

using qor_test::ReadFile;

// A child process; killed at the end if still running.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0 && !exit_code_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Starts `argv` in `dir` with `env` added to this process's environment, standard output and
  // error into files in `out_dir`; `keep_fd` stays open in the child.
  void Start(const std::vector<std::string>& argv, const fs::path& dir, const fs::path& out_dir,
             const std::vector<std::string>& env, int keep_fd = -1) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string entry = *e;
      std::string name = entry.substr(0, entry.find('='));
      bool replaced = name == "WAYLAND_DISPLAY";
      for (const std::string& add : env)
        replaced = replaced || add.substr(0, add.find('=')) == name;
      if (!replaced) environment.push_back(entry);
    }
    environment.insert(environment.end(), env.begin(), env.end());
    out_path_ = out_dir / "stdout.txt";
    err_path_ = out_dir / "stderr.txt";
    pid_ = fork();
    if (pid_ == 0) {
      // Ends with the test, however the test ends.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      // Even as root, the program meets the permissions of the files as a user would.
      if (obeys_permissions) {
        prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
      }
      if (chdir(dir.c_str()) != 0) _exit(127);
      int out = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      for (int fd = 3; fd < 256; ++fd) {
        if (fd != keep_fd) close(fd);
      }
      std::vector<char*> args, envp;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
      envp.push_back(nullptr);
      execve(args[0], args.data(), envp.data());
      _exit(127);
    }
  }

  // The exit code, waiting at most `timeout`; nothing if it is still running.
  std::optional<int> Wait(milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!exit_code_) {
      int status = 0;
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(milliseconds(10));
    }
    return exit_code_;
  }

  bool is_running() { return !Wait(milliseconds(0)); }
  bool obeys_permissions = false;
  pid_t pid() const { return pid_; }
  std::string out() const { return ReadFile(out_path_); }
  std::string err() const { return ReadFile(err_path_); }

 private:
  pid_t pid_ = -1;
  std::optional<int> exit_code_;
  fs::path out_path_, err_path_;
};

// How long a program may take, on a busy machine, to reach a point a test waits for.
constexpr std::chrono::seconds kDeadline{60};

// A colour read from the window; a pixel outside the picture read reads as "none", which matches
// no colour a test expects.
struct Pixel {
  int r = -1, g = -1, b = -1;
  bool is_black() const { return r == 0 && g == 0 && b == 0; }
  bool is_grey() const { return r >= 0 && r == g && g == b; }
};

// What XGetImage gave of the window: empty when the window could not be read (it went away, or
// it was being resized).
struct Grab {
  int width = 0, height = 0;
  std::vector<Pixel> pixels;
  bool empty() const { return pixels.empty(); }
  Pixel at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  // The smallest rectangle holding every pixel that is not black: x, y, w, h.
  std::array<int, 4> PictureBox() const {
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (at(x, y).is_black()) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    return {left, top, right - left + 1, bottom - top + 1};
  }
};

// One Xvfb server for the test, and the demo program in a window on it.
class WindowXvfbTest : public testing::Test {
 protected:
  void SetUp() override {
    auto xvfb = FindProgram("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
    dir_ = fs::temp_directory_path() / ("window_xvfb_test." + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "xvfb");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb_.Start({*xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp"},
                dir_ / "xvfb", dir_ / "xvfb", {}, fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << xvfb_.err();
    display_name_ = ":" + number;
    display_ = XOpenDisplay(display_name_.c_str());
    ASSERT_NE(display_, nullptr);
    // A window that went away under a request is the program's business, not a reason to exit.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }

  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
    std::error_code ec;
    if (!dir_.empty()) {
      fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
      fs::remove_all(dir_, ec);
    }
  }

  // Starts the demo's `scene` in directory `cwd` (default: a fresh one) and waits for its window.
  // `env` is added to the environment. Permissions hold for it even as root.
  void StartDemo(const std::string& scene, const fs::path& cwd = {},
                 const std::vector<std::string>& env = {}) {
    Start({WINDOW_DEMO_BINARY, scene}, cwd, env);
  }

  // Starts a program of the kit in a window and waits for the window. The program's home is a
  // place nothing can be created in, so a screenshot never lands in the real one.
  void Start(const std::vector<std::string>& argv, const fs::path& cwd = {},
             const std::vector<std::string>& env = {}) {
    const fs::path out_dir = dir_ / ("out-" + std::to_string(++runs_));
    const fs::path work = cwd.empty() ? out_dir : cwd;
    fs::create_directories(out_dir);
    fs::create_directories(work);
    window_ = 0;
    demo_ = std::make_unique<Child>();
    std::ofstream(dir_ / "not-a-directory") << "";
    // No leak-checker settings: in a sanitizer build the programs leave the libraries' own
    // leaks out of their exit code by themselves.
    std::vector<std::string> environment{
        "DISPLAY=" + display_name_,
        "QOR_HOST=window",
        "SDL_VIDEODRIVER=x11",
        "HOME=" + (dir_ / "not-a-directory" / "home").string(),
        "XDG_PICTURES_DIR=",
        "XDG_CONFIG_HOME=" + (dir_ / "not-a-directory" / "config").string()};
    for (const std::string& e : env) {
      std::erase_if(environment, [&](const std::string& have) {
        return have.substr(0, have.find('=')) == e.substr(0, e.find('='));
      });
      environment.push_back(e);
    }
    demo_->obeys_permissions = true;
    demo_->Start(argv, work, out_dir, environment);
    auto end = std::chrono::steady_clock::now() + kDeadline;
    while (window_ == 0 && std::chrono::steady_clock::now() < end && demo_->is_running()) {
      window_ = FindWindow();
      if (window_ == 0) std::this_thread::sleep_for(milliseconds(20));
    }
    ASSERT_NE(window_, 0u) << "no window appeared: " << demo_->err();
  }

  // The demo's top-level window (by the process id it carries) once it is mapped, or 0. A
  // window of an earlier run may linger until the server has seen that client go.
  Window FindWindow() {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0)
      return 0;
    const Atom pid_atom = XInternAtom(display_, "_NET_WM_PID", False);
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      Atom type;
      int format;
      unsigned long items, after;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type,
                             &format, &items, &after, &data) == Success &&
          data != nullptr && items == 1) {
        long pid = *reinterpret_cast<long*>(data);
        XWindowAttributes attributes;
        if (pid == demo_->pid() && XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
          found = children[i];
        }
      }
      if (data != nullptr) XFree(data);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  std::string Title() {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display_, window_, &name) != 0 && name != nullptr) {
      title = name;
      XFree(name);
    }
    return title;
  }

  std::pair<int, int> WindowSize() {
    XWindowAttributes a;
    XGetWindowAttributes(display_, window_, &a);
    return {a.width, a.height};
  }

  // The whole window, or with `w` and `h` one pixel (or a small part) of it at `x`, `y`.
  Grab GrabWindow(int left = 0, int top = 0, int w = 0, int h = 0) {
    XSync(display_, False);
    if (w == 0 || h == 0) std::tie(w, h) = WindowSize();
    Grab grab;
    if (w <= 0 || h <= 0) return grab;
    XImage* image = XGetImage(display_, window_, left, top, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (image == nullptr) return grab;
    grab.width = w;
    grab.height = h;
    grab.pixels.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        unsigned long p = XGetPixel(image, x, y);
        grab.pixels[static_cast<std::size_t>(y) * w + x] = {static_cast<int>((p >> 16) & 0xFF),
                                                            static_cast<int>((p >> 8) & 0xFF),
                                                            static_cast<int>(p & 0xFF)};
      }
    }
    XDestroyImage(image);
    return grab;
  }

  // What a window manager sends when the user clicks the window's close button.
  void CloseWindow() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window_, False, NoEventMask, &event);
    XFlush(display_);
  }

  void Resize(int w, int h) {
    XResizeWindow(display_, window_, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(display_, False);
  }

  // Types `keys` (xdotool key names) into the window; false when xdotool is missing.
  bool Type(const std::string& keys) {
    auto xdotool = FindProgram("xdotool");
    if (!xdotool) return false;
    std::string command = "DISPLAY=" + display_name_ + " " + *xdotool + " windowfocus " +
                          std::to_string(window_) + " && DISPLAY=" + display_name_ + " " +
                          *xdotool + " key --delay 40 " + keys;
    return std::system(command.c_str()) == 0;
  }

  // For the polling loops below; no test waits a fixed time.
  static void Sleep(int ms) { std::this_thread::sleep_for(milliseconds(ms)); }

  // Grabs (the whole window, or the part given as in GrabWindow) until `shows` holds for what
  // was read or `deadline` passes, and returns the last grab either way, so that a test's
  // expectations on it say what the window showed when the wait gave up.
  Grab WaitForWindow(const std::function<bool(const Grab&)>& shows, std::array<int, 4> part = {},
                     std::chrono::seconds deadline = kDeadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    Grab grab;
    for (;;) {
      grab = GrabWindow(part[0], part[1], part[2], part[3]);
      if (!grab.empty() && shows(grab)) return grab;
      if (std::chrono::steady_clock::now() >= end || !demo_->is_running()) return grab;
      std::this_thread::sleep_for(milliseconds(20));
    }
  }

  // The pixel in the middle of the window, read alone.
  Pixel Middle() {
    auto [w, h] = WindowSize();
    return GrabWindow(w / 2, h / 2, 1, 1).at(0, 0);
  }

  // Waits for the middle of the window to show `is`; false after the deadline.
  bool WaitForMiddle(const std::function<bool(Pixel)>& is) {
    auto [w, h] = WindowSize();
    return is(WaitForWindow([&](const Grab& g) { return is(g.at(0, 0)); }, {w / 2, h / 2, 1, 1})
                  .at(0, 0));
  }

  // The window's title once it holds `part`, waiting up to the deadline; the last title if it
  // never did.
  std::string WaitForTitle(const std::string& part) {
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    std::string title = Title();
    while (title.find(part) == std::string::npos && std::chrono::steady_clock::now() < end) {
      Sleep(20);
      title = Title();
    }
    return title;
  }

  // Drops `paths` on the window as a file manager does, by the drag-and-drop protocol of X
  // (XDND): the drag enters, moves over the window, is accepted and dropped, the list of files
  // is handed over when the window asks for it, and the window says it is done. False when the
  // window never took it.
  bool Drop(const std::vector<fs::path>& paths) {
    auto atom = [&](const char* name) { return XInternAtom(display_, name, False); };
    const Atom uri_list = atom("text/uri-list");
    const Atom selection = atom("XdndSelection");
    const Window source =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display_, selection, source, CurrentTime);
    auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = window_;
      e.xclient.message_type = atom(type);
      e.xclient.format = 32;
      e.xclient.data.l[0] = static_cast<long>(source);
      e.xclient.data.l[1] = l1;
      e.xclient.data.l[2] = l2;
      e.xclient.data.l[3] = l3;
      e.xclient.data.l[4] = l4;
      XSendEvent(display_, window_, False, NoEventMask, &e);
      XFlush(display_);
    };
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 50, 50, &x, &y, &child);
    send("XdndEnter", 5L << 24, static_cast<long>(uri_list), 0, 0);
    send("XdndPosition", 0, (static_cast<long>(x) << 16) | y, CurrentTime,
         static_cast<long>(atom("XdndActionCopy")));
    std::string list;
    for (const fs::path& p : paths) list += "file://" + p.string() + "\r\n";
    bool is_dropped = false, is_finished = false;
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (!is_finished && std::chrono::steady_clock::now() < end && demo_->is_running()) {
      if (XPending(display_) == 0) {
        Sleep(10);
        continue;
      }
      XEvent e;
      XNextEvent(display_, &e);
      if (e.type == ClientMessage && e.xclient.message_type == atom("XdndStatus") && !is_dropped) {
        if ((e.xclient.data.l[1] & 1) == 0) break;  // refused
        send("XdndDrop", 0, CurrentTime, 0, 0);
        is_dropped = true;
      } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndFinished")) {
        is_finished = true;
      } else if (e.type == SelectionRequest) {
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XChangeProperty(display_, r.requestor, r.property, uri_list, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()),
                        static_cast<int>(list.size()));
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.property = r.property;
        reply.xselection.time = r.time;
        XSendEvent(display_, r.requestor, False, NoEventMask, &reply);
        XFlush(display_);
      }
    }
    // The source window stays until the display is closed: a window that answers a drag's
    // source late must still find it.
    return is_finished;
  }

  static std::vector<fs::path> Pngs(const fs::path& dir) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      if (entry.path().extension() == ".png") found.push_back(entry.path());
    }
    return found;
  }

  // The width and height in a PNG file's header.
  static std::pair<int, int> PngSize(const fs::path& file) {
    const std::string png = ReadFile(file);
    if (png.size() < 24 || png.substr(1, 3) != "PNG") return {0, 0};
    auto be32 = [&](std::size_t at) {
      return (static_cast<std::uint8_t>(png[at]) << 24) |
             (static_cast<std::uint8_t>(png[at + 1]) << 16) |
             (static_cast<std::uint8_t>(png[at + 2]) << 8) | static_cast<std::uint8_t>(png[at + 3]);
    };
    return {be32(16), be32(20)};
  }

  fs::path dir_;
  Child xvfb_;
  std::string display_name_;
  Display* display_ = nullptr;
  std::unique_ptr<Child> demo_;
  int runs_ = 0;
  Window window_ = 0;
};

// The demo's text screen is blank blue in the middle: DAC entry 1, (0, 0, 42), 170 on the screen.
bool IsScreenBlue(Pixel p) {
  return p.r == 0 && p.g == 0 && p.b == 170;
}
// Part of the way from that blue to black.
bool IsFadingBlue(Pixel p) {
  return p.r == 0 && p.g == 0 && p.b > 0 && p.b < 170;
}

TEST_F(WindowXvfbTest, ClosingTheWindowEndsTheProgramAtOnceWithCtrlBreak) {
  struct Row {
    const char* scene;
    // What the window shows once the program is where the close should find it.
    enum { kTextScreen, kTextFade, kGraphicsFadeOut } point;
  };
  // Each scene would run on for several seconds more from that point.
  const Row rows[] = {
      {"text-fade", Row::kTextFade},  {"graphics-fade", Row::kGraphicsFadeOut},
      {"wait", Row::kTextScreen},     {"key-read", Row::kTextScreen},
      {"key-test", Row::kTextScreen},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scene);
    ASSERT_NO_FATAL_FAILURE(StartDemo(row.scene));
    if (row.point == Row::kTextScreen) {
      ASSERT_TRUE(WaitForMiddle(IsScreenBlue));
    } else if (row.point == Row::kTextFade) {
      ASSERT_TRUE(WaitForMiddle(IsFadingBlue));
    } else {
      // The picture's white frame rises while the picture fades in at the retrace and falls
      // in the slow fade out: once it has been bright and is lower than it was, the program is
      // in the fade out. (Full white lasts only a frame, too short to be sure to see.)
      auto [w, h] = WindowSize();
      int peak = -1;
      const Grab top = WaitForWindow(
          [&peak](const Grab& g) {
            const int r = g.at(0, 0).r;
            peak = std::max(peak, r);
            return peak >= 200 && r >= 0 && r < peak;
          },
          {w / 2, 0, 1, 1});
      ASSERT_GE(peak, 200);
      ASSERT_LT(top.at(0, 0).r, peak);
      ASSERT_GE(top.at(0, 0).r, 0);
    }
    ASSERT_TRUE(demo_->is_running());
    CloseWindow();
    auto closed = std::chrono::steady_clock::now();
    auto code = demo_->Wait(kDeadline);
    ASSERT_TRUE(code.has_value()) << "still running after the window was closed";
    // "At once": within the scene's own wait, which would last seconds more; the bound is one a
    // busy machine meets.
    EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(5));
    EXPECT_EQ(*code, 255);
    // The "^C" line alone, whatever screen the program was drawing.
    EXPECT_EQ(demo_->out(), "^C\n");
    EXPECT_EQ(demo_->err(), "");
  }
}

TEST_F(WindowXvfbTest, AFadeIsShownStepByStep) {
  // text-fade: white on blue, 1 s, then 63 steps of 100 ms to black and 2 s of it.
  ASSERT_NO_FATAL_FAILURE(StartDemo("text-fade"));
  ASSERT_TRUE(WaitForMiddle(IsScreenBlue));
  // Every blue the middle shows on the way to black: a fade shown step by step passes through
  // many of them, each darker than the one before and with no red or green in it.
  std::vector<int> blues;
  const auto end = std::chrono::steady_clock::now() + kDeadline;
  for (;;) {
    const Pixel p = Middle();
    if (blues.empty() || p.b != blues.back()) blues.push_back(p.b);
    if (p.is_black() || std::chrono::steady_clock::now() >= end || !demo_->is_running()) break;
    EXPECT_TRUE(p.r == 0 && p.g == 0) << p.r << "," << p.g << "," << p.b;
    std::this_thread::sleep_for(milliseconds(10));
  }
  ASSERT_FALSE(blues.empty());
  EXPECT_EQ(blues.back(), 0) << "the fade did not reach black";
  EXPECT_TRUE(std::is_sorted(blues.rbegin(), blues.rend())) << testing::PrintToString(blues);
  const auto between =
      std::count_if(blues.begin(), blues.end(), [](int b) { return b > 0 && b < 170; });
  EXPECT_GE(between, 3) << testing::PrintToString(blues);
  EXPECT_EQ(demo_->Wait(kDeadline), 0);
}

TEST_F(WindowXvfbTest, BothModesFillFourByThreeAndAModeSwitchKeepsTheWindowSize) {
  if (!FindProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_NO_FATAL_FAILURE(StartDemo("switch"));
  using Box = std::array<int, 4>;
  // The window opens at 4:3 with whole-number line heights on a 1280x1024 screen.
  EXPECT_EQ(WindowSize(), std::make_pair(1067, 800));
  const Box full{0, 0, 1067, 800};
  Grab text = WaitForWindow([&](const Grab& g) { return g.PictureBox() == full; });
  EXPECT_EQ(text.PictureBox(), full);

  // The user makes the window wider than 4:3: bars beside the picture.
  Resize(1000, 600);
  const Box barred{100, 0, 800, 600};
  Grab wide_text = WaitForWindow([&](const Grab& g) {
    return g.width == 1000 && g.height == 600 && g.PictureBox() == barred;
  });
  EXPECT_EQ(wide_text.PictureBox(), barred);

  // Mode 0x13: the same window, the same 4:3 rectangle. 600 lines are 3 x 200: the top pixel
  // row of the picture (its white frame) is exactly three lines of white, then the gradient,
  // with no blended line between.
  ASSERT_TRUE(Type("space"));
  auto white = [](Pixel p) { return p.r == 255 && p.g == 255 && p.b == 255; };
  Grab graphics = WaitForWindow([&](const Grab& g) {
    return g.PictureBox() == barred && white(g.at(500, 0)) && white(g.at(500, 2)) &&
           g.at(500, 3).r == 0;
  });
  EXPECT_EQ(WindowSize(), std::make_pair(1000, 600));
  EXPECT_EQ(graphics.PictureBox(), barred);
  for (int y = 0; y < 3; ++y) EXPECT_TRUE(white(graphics.at(500, y))) << "line " << y;
  Pixel below = graphics.at(500, 3);
  EXPECT_EQ(below.r, 0);
  EXPECT_GE(below.b, 0);
  EXPECT_LT(below.b, 100);

  // Back to text mode (the blue of the text screen in the middle), the size still the user's.
  ASSERT_TRUE(Type("space"));
  EXPECT_TRUE(WaitForMiddle(IsScreenBlue));
  EXPECT_EQ(WindowSize(), std::make_pair(1000, 600));
  ASSERT_TRUE(Type("Escape"));
  EXPECT_EQ(demo_->Wait(kDeadline), 0);
}

TEST_F(WindowXvfbTest, KeysReachTheProgramAsBiosWords) {
  if (!FindProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_NO_FATAL_FAILURE(StartDemo("keys"));
  ASSERT_TRUE(Type("a shift+a space Up F1 F12 Home ctrl+a Return BackSpace Tab Escape"));
  ASSERT_EQ(demo_->Wait(kDeadline), 0);
  // F12 is the window's second screenshot key (desktops take PrintScreen): the program never
  // sees it, and the picture is in the current directory.
  EXPECT_EQ(demo_->out(),
            "C:\\>hostdemo\n"
            "keys: 61:1E 41:1E 20:39 00:48 00:3B 00:47 01:1E 0D:1C 08:0E 09:0F 1B:01\n");
  EXPECT_EQ(Pngs(dir_ / ("out-" + std::to_string(runs_))).size(), 1u);
}

TEST_F(WindowXvfbTest, AScreenshotTheWorkingDirectoryCannotTakeGoesToThePicturesFolder) {
  if (!FindProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  const fs::path art = dir_ / "installed-pack", pictures = dir_ / "pictures";
  fs::create_directories(art);
  fs::create_directories(pictures);
  fs::permissions(art, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  ASSERT_NO_FATAL_FAILURE(StartDemo("switch", art, {"XDG_PICTURES_DIR=" + pictures.string()}));
  ASSERT_TRUE(Type("F12"));
  const std::string title = WaitForTitle("saved ");
  const std::vector<fs::path> saved = Pngs(pictures);
  ASSERT_EQ(saved.size(), 1u) << title;
  EXPECT_TRUE(Pngs(art).empty());
  // The title says where it went, the whole path.
  EXPECT_EQ(title, "hostdemo - saved " + saved[0].string());
  EXPECT_EQ(PngSize(saved[0]), std::make_pair(720, 400));
  EXPECT_EQ(demo_->err(), "");
  CloseWindow();
  EXPECT_EQ(demo_->Wait(kDeadline), 255);
}

TEST_F(WindowXvfbTest, TheTitleAndTheLastLineSayWhereACreatedFileWent) {
  if (!FindProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  const fs::path work = dir_ / "made-here";
  fs::create_directories(work);
  const std::string path = (fs::canonical(work) / "MADE.TXT").string();
  ASSERT_NO_FATAL_FAILURE(StartDemo("file", work));
  EXPECT_EQ(WaitForTitle("saved to "), "hostdemo - saved to " + path);
  EXPECT_EQ(ReadFile(path), "made\r\n");
  ASSERT_TRUE(Type("Return"));
  ASSERT_EQ(demo_->Wait(kDeadline), 0) << demo_->err();
  const std::string out = demo_->out();
  EXPECT_TRUE(out.ends_with("\nSaved to " + path + "\n")) << out;
}

TEST_F(WindowXvfbTest, CtrlCAtAKeyReadIsCtrlBreak) {
  if (!FindProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_NO_FATAL_FAILURE(StartDemo("key-read"));
  ASSERT_TRUE(Type("ctrl+c"));
  ASSERT_EQ(demo_->Wait(kDeadline), 255);
  EXPECT_EQ(demo_->out(), "^C\n");
}

TEST_F(WindowXvfbTest, ShiftF12SavesThePictureAtFourByThreeAsTheWindowShowsIt) {
  if (!FindProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  const fs::path shots = dir_ / "shots";
  ASSERT_NO_FATAL_FAILURE(StartDemo("switch", shots));
  ASSERT_TRUE(WaitForMiddle(IsScreenBlue));
  // A window wider than 4:3: the picture is the 800x600 in its middle, and so is the file.
  Resize(1000, 600);
  ASSERT_TRUE(WaitForWindow([](const Grab& g) {
                return g.width == 1000 && g.height == 600;
              }).width == 1000);
  ASSERT_TRUE(Type("shift+F12"));
  const std::string title = WaitForTitle("saved qor-");
  std::vector<fs::path> saved = Pngs(shots);
  ASSERT_EQ(saved.size(), 1u) << title;
  EXPECT_EQ(PngSize(saved[0]), std::make_pair(800, 600));
  // F12 alone keeps the frame as the program drew it. The first file stays, so the second has a
  // name of its own and the title naming it cannot be the first save's, still shown.
  const fs::path first = saved[0];
  ASSERT_TRUE(Type("F12"));
  const auto end = std::chrono::steady_clock::now() + kDeadline;
  while ((saved = Pngs(shots)).size() < 2 && std::chrono::steady_clock::now() < end) Sleep(20);
  ASSERT_EQ(saved.size(), 2u);
  const fs::path second = saved[0] == first ? saved[1] : saved[0];
  // The title says so once the file is whole.
  const std::string saved_title = WaitForTitle("saved " + second.filename().string());
  ASSERT_NE(saved_title.find("saved " + second.filename().string()), std::string::npos)
      << saved_title;
  EXPECT_EQ(PngSize(second), std::make_pair(720, 400));
  CloseWindow();
  EXPECT_EQ(demo_->Wait(kDeadline), 255);
}

TEST_F(WindowXvfbTest, ShiftF11RecordsThePictureAsAnAnimatedGifUntilItIsPressedAgain) {
  if (!FindProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  const fs::path shots = dir_ / "shots";
  fs::create_directories(shots);
  std::ofstream(shots / "RED.ANS", std::ios::binary) << "\x1b[41m" + std::string(1920, ' ');
  std::ofstream(shots / "CONFIG.DAT", std::ios::binary) << "RED.ANS\r\n\r\n";
  ASSERT_NO_FATAL_FAILURE(Start({QORVIEW_BINARY}, shots));
  auto is_red = [](Pixel p) { return p.r == 170 && p.g == 0 && p.b == 0; };
  ASSERT_TRUE(Type("shift+F11"));
  EXPECT_NE(WaitForTitle("recording to qor-").find(".gif"), std::string::npos) << Title();
  // The picture changes while it records: the menu, the piece, the menu again.
  ASSERT_TRUE(Type("Return"));
  ASSERT_TRUE(WaitForMiddle(is_red));
  ASSERT_TRUE(Type("space"));
  ASSERT_TRUE(WaitForMiddle([](Pixel p) { return p.is_black(); }));
  ASSERT_TRUE(Type("shift+F11"));
  const std::string title = WaitForTitle("recorded ");
  std::vector<fs::path> saved;
  for (const auto& entry : fs::directory_iterator(shots))
    if (entry.path().extension() == ".gif") saved.push_back(entry.path());
  ASSERT_EQ(saved.size(), 1u) << title;
  EXPECT_NE(title.find("recorded " + saved[0].filename().string()), std::string::npos) << title;
  const std::string gif = ReadFile(saved[0]);
  EXPECT_EQ(gif.substr(0, 6), "GIF89a");
  EXPECT_EQ(gif.back(), ';') << "the file's end mark";
  // Three screens at least: the text, the picture, the text again.
  const auto frames = std::stoi(title.substr(title.rfind('(') + 1));
  EXPECT_GE(frames, 3) << title;
  EXPECT_TRUE(demo_->is_running());
  ASSERT_TRUE(Type("Escape"));
  EXPECT_EQ(demo_->Wait(kDeadline), 0);
}

TEST_F(WindowXvfbTest, PrintScreenSavesThePictureAndAFailedSaveIsOnlyAMessage) {
  if (!FindProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  const fs::path shots = dir_ / "shots";
  ASSERT_NO_FATAL_FAILURE(StartDemo("switch", shots));
  ASSERT_TRUE(WaitForMiddle(IsScreenBlue));
  ASSERT_TRUE(Type("Print"));
  // The title says the picture is saved once the file is whole.
  const std::string title = WaitForTitle("saved qor-");
  std::vector<fs::path> saved = Pngs(shots);
  ASSERT_EQ(saved.size(), 1u) << title;
  const std::string name = saved[0].filename().string();
  EXPECT_TRUE(name.starts_with("qor-") &&
              name.size() == std::string("qor-20250101-120000.png").size())
      << name;
  // The composed frame, not the window: 720x400 in text mode.
  std::string png = ReadFile(saved[0]);
  ASSERT_GE(png.size(), 24u);
  auto be32 = [&](std::size_t at) {
    return (static_cast<std::uint8_t>(png[at]) << 24) |
           (static_cast<std::uint8_t>(png[at + 1]) << 16) |
           (static_cast<std::uint8_t>(png[at + 2]) << 8) | static_cast<std::uint8_t>(png[at + 3]);
  };
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(be32(16), 720);
  EXPECT_EQ(be32(20), 400);
  EXPECT_NE(Title().find("saved " + name), std::string::npos) << Title();

  // The current directory goes away (a failure even for root): the program carries on.
  fs::remove(saved[0]);
  ASSERT_TRUE(fs::remove(shots));
  ASSERT_TRUE(Type("Print"));
  EXPECT_NE(WaitForTitle("screenshot not saved").find("screenshot not saved"), std::string::npos)
      << Title();
  EXPECT_TRUE(demo_->is_running());
  CloseWindow();
  EXPECT_EQ(demo_->Wait(kDeadline), 255);
  EXPECT_NE(demo_->err().find("hostdemo: screenshot not saved: cannot write 'qor-"),
            std::string::npos)
      << demo_->err();
}

TEST_F(WindowXvfbTest, QorgenClosedMidFadeEndsWithCtrlBreak) {
  // In the fade of the start-up text screen (under a second): the "^C" line alone, not the DOS
  // prompt it lands under. The program is stopped as soon as its window is there, so that a busy
  // machine cannot carry it past the fade before the close arrives; it then finds the close at its
  // next look at the window.
  ASSERT_NO_FATAL_FAILURE(Start({QORGEN_BINARY}));
  ASSERT_EQ(kill(demo_->pid(), SIGSTOP), 0);
  CloseWindow();
  ASSERT_EQ(kill(demo_->pid(), SIGCONT), 0);
  EXPECT_EQ(demo_->Wait(kDeadline), 255);
  EXPECT_EQ(demo_->out(), "^C\n");
  EXPECT_EQ(demo_->err(), "");

  // In mode 0x13 (the first coloured pixel shows the picture; the text screen is grey on
  // black), fading in and out until it waits at the menu: the "^C" line alone.
  ASSERT_NO_FATAL_FAILURE(Start({QORGEN_BINARY}));
  Grab picture = WaitForWindow([](const Grab& g) {
    for (int y = 0; y < g.height; y += 8)
      for (int x = 0; x < g.width; x += 8)
        if (!g.at(x, y).is_grey()) return true;
    return false;
  });
  ASSERT_TRUE(demo_->is_running());
  CloseWindow();
  EXPECT_EQ(demo_->Wait(kDeadline), 255);
  EXPECT_EQ(demo_->out(), "^C\n");
  EXPECT_EQ(demo_->err(), "");
}

#ifdef QORVIEW_BINARY
// Polls `check` with fresh grabs until it holds or the deadline passes.
template <typename Check>
bool WaitForPicture(Check check) {
  auto end = std::chrono::steady_clock::now() + kDeadline;
  while (std::chrono::steady_clock::now() < end) {
    if (check()) return true;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return check();
}

TEST_F(WindowXvfbTest, TheWheelAndShiftPgUpLookBackThroughTheHistoryAndAKeyReturns) {
  auto xdotool = FindProgram("xdotool");
  if (!xdotool) GTEST_SKIP() << "xdotool is not installed";
  // A piece of 142 rows of full blocks: row 1 white, then blue, the last red. At the prompt the
  // screen shows rows 118 to 142; rows 1 to 117 are in the history.
  const fs::path art = dir_ / "art";
  fs::create_directories(art);
  std::string piece = "\x1b[1;37m" + std::string(80, '\xDB') + "\x1b[0;34m";
  for (int r = 2; r <= 141; ++r) piece += std::string(80, '\xDB');
  piece += "\x1b[0;31m" + std::string(79, '\xDB');
  std::ofstream(art / "TALL.ANS", std::ios::binary) << piece;
  std::ofstream(art / "CONFIG.DAT", std::ios::binary) << "TALL.ANS\r\n\r\n";
  ASSERT_NO_FATAL_FAILURE(Start({QORVIEW_BINARY}, art));

  // The top text row of the picture: 16 of the 400 lines, sampled in its middle.
  auto row_middle = [&](int row) {
    Grab g = GrabWindow();
    return g.at(g.width / 2, g.height * (2 * row - 1) / 50);
  };
  auto top_row = [&] { return row_middle(1); };
  auto is_white = [](Pixel p) { return p.r == 255 && p.g == 255 && p.b == 255; };
  auto is_blue = [](Pixel p) { return p.r == 0 && p.g == 0 && p.b == 170; };
  auto wheel_up = [&](int notches) {
    std::string command = "DISPLAY=" + display_name_ + " " + *xdotool + " mousemove --window " +
                          std::to_string(window_) + " 200 200 click --repeat " +
                          std::to_string(notches) + " --delay 20 4";
    return std::system(command.c_str()) == 0;
  };

  ASSERT_TRUE(Type("Return"));
  ASSERT_TRUE(WaitForPicture([&] { return is_blue(top_row()); })) << "no display";
  // The title says at once that rows lie above, and how to see them.
  const std::string above = "qorview - 117 rows above; Shift+PgUp or the wheel looks back";
  EXPECT_TRUE(WaitForPicture([&] { return Title() == above; })) << Title();

  // Five pages of 24 rows reach past the top, where the view stops.
  ASSERT_TRUE(Type("shift+Prior shift+Prior shift+Prior shift+Prior shift+Prior"));
  EXPECT_TRUE(WaitForPicture([&] { return is_white(top_row()); }));
  EXPECT_TRUE(WaitForPicture([&] { return Title() == "qorview - looking back, rows 1-25 of 142"; }))
      << Title();
  ASSERT_TRUE(Type("shift+End"));
  EXPECT_TRUE(WaitForPicture([&] { return is_blue(top_row()) && Title() == above; })) << Title();

  // Where the 4:3 picture leaves bars (full screen on a wide monitor; here a wide window, as
  // Xvfb has no window manager to make one full screen) the same note is drawn in the bar at
  // the side, in the text font's grey, clear of the picture (800x600 in the middle).
  const std::pair<int, int> size_before = WindowSize();
  Resize(1000, 600);
  auto grey_beside = [&] {
    Grab g = GrabWindow();
    if (g.width != 1000 || g.height != 600) return false;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < 100; ++x)
        if (const Pixel p = g.at(x, y); p.r == 170 && p.g == 170 && p.b == 170) return true;
    return false;
  };
  EXPECT_TRUE(WaitForPicture(grey_beside)) << "no note beside the picture";
  Resize(size_before.first, size_before.second);
  EXPECT_TRUE(WaitForPicture([&] { return WindowSize() == size_before; }));

  // The wheel, three rows a notch: 40 notches reach the top too.
  ASSERT_TRUE(wheel_up(40));
  EXPECT_TRUE(WaitForPicture([&] { return is_white(top_row()); }));
  EXPECT_NE(Title().find("looking back, rows 1-25 of 142"), std::string::npos) << Title();

  // None of those keys reached the viewer, still at its prompt; a key for it returns the view
  // to the live screen and goes on to the viewer, which takes it and shows the menu again.
  EXPECT_TRUE(demo_->is_running());
  ASSERT_TRUE(Type("space"));
  EXPECT_TRUE(WaitForPicture([&] { return row_middle(12).is_black(); }));  // the menu
  EXPECT_TRUE(WaitForPicture([&] { return Title() == "qorview"; })) << Title();
  ASSERT_TRUE(Type("Escape"));
  EXPECT_EQ(demo_->Wait(kDeadline), 0);
}

TEST_F(WindowXvfbTest, TheSettingKeysStepTheModemSpeedFinishADisplayAndSwitchIceColours) {
  if (!FindProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  // 24 rows of blanks in blink on red: over a minute at 300 bit/s.
  const fs::path art = dir_ / "art";
  fs::create_directories(art);
  std::ofstream(art / "RED.ANS", std::ios::binary) << "\x1b[5;41m" + std::string(1920, ' ');
  std::ofstream(art / "CONFIG.DAT", std::ios::binary) << "RED.ANS\r\n\r\n";
  ASSERT_NO_FATAL_FAILURE(Start({QORVIEW_BINARY}, art, {"QOR_BAUD=300"}));
  auto is_red = [](Pixel p) { return p.r == 170 && p.g == 0 && p.b == 0; };
  auto is_bright_red = [](Pixel p) { return p.r == 255 && p.g == 85 && p.b == 85; };

  EXPECT_EQ(WaitForTitle("300"), "qorview - 300 bit/s");
  ASSERT_TRUE(Type("F9"));
  EXPECT_EQ(WaitForTitle("1200"), "qorview - 1200 bit/s");
  ASSERT_TRUE(Type("shift+F9"));
  EXPECT_EQ(WaitForTitle("- 300"), "qorview - 300 bit/s");

  // The display creeps in; F8 lets it finish at once, and the middle row turns red.
  ASSERT_TRUE(Type("Return"));
  ASSERT_TRUE(Type("F8"));
  EXPECT_TRUE(WaitForMiddle(is_red)) << "the display did not finish";
  // At the prompt the display is over: the next one is paced again.
  EXPECT_EQ(Title(), "qorview - 300 bit/s");
  // F7: the blink off, the blinking background bright.
  ASSERT_TRUE(Type("F7"));
  EXPECT_TRUE(WaitForMiddle(is_bright_red));
  EXPECT_EQ(WaitForTitle("iCE"), "qorview - 300 bit/s, iCE colours");
  // None of the keys reached the viewer, still at its prompt.
  EXPECT_TRUE(demo_->is_running());
  ASSERT_TRUE(Type("space"));
  EXPECT_TRUE(WaitForMiddle([](Pixel p) { return p.is_black(); }));  // the menu
  ASSERT_TRUE(Type("Escape"));
  EXPECT_EQ(demo_->Wait(kDeadline), 0);
}

TEST_F(WindowXvfbTest, APackDroppedOnTheViewerStartsItAnewOverThePack) {
  auto zip = FindProgram("zip");
  if (!FindProgram("xdotool") || !zip) GTEST_SKIP() << "xdotool or zip is not installed";
  // Where it starts: a folder whose one piece is a row of red blocks.
  const fs::path folder = dir_ / "folder";
  fs::create_directories(folder);
  std::ofstream(folder / "CONFIG.DAT", std::ios::binary) << "RED.ANS\r\n\r\n";
  std::ofstream(folder / "RED.ANS", std::ios::binary) << "\x1b[0;31m" << std::string(80, '\xDB');
  // What is dropped: a pack without a catalogue whose FILE_ID.DIZ is a row of blue blocks.
  const fs::path source = dir_ / "pack";
  fs::create_directories(source);
  std::ofstream(source / "FILE_ID.DIZ", std::ios::binary)
      << "\x1b[0;34m" << std::string(80, '\xDB');
  std::ofstream(source / "a long name.ans", std::ios::binary) << "long\r\n";
  const std::string command =
      "cd '" + source.string() + "' && " + *zip + " -q ../pack.zip FILE_ID.DIZ 'a long name.ans'";
  ASSERT_EQ(std::system(command.c_str()), 0);

  auto top_row = [&] {
    Grab g = GrabWindow();
    return g.empty() ? Pixel{-1, -1, -1} : g.at(g.width / 2, g.height / 50);
  };
  auto is_red = [](Pixel p) { return p.r == 170 && p.g == 0 && p.b == 0; };
  auto is_blue = [](Pixel p) { return p.r == 0 && p.g == 0 && p.b == 170; };

  ASSERT_NO_FATAL_FAILURE(Start({QORVIEW_BINARY}, folder));
  ASSERT_TRUE(Type("Return"));
  ASSERT_TRUE(WaitForPicture([&] { return is_red(top_row()); })) << "no display";

  // Dropped while the red piece is shown: the same process starts anew, in a window of its own
  // (the server may give it the old one's number), at its menu.
  ASSERT_TRUE(Drop({dir_ / "pack.zip"})) << demo_->err();
  EXPECT_TRUE(WaitForPicture([&] {
    window_ = FindWindow();
    const Pixel top = top_row();
    return window_ != 0 && top.r >= 0 && !is_red(top);
  })) << demo_->err();
  EXPECT_TRUE(demo_->is_running()) << demo_->err();
  // Its first entry is the pack's description.
  ASSERT_TRUE(Type("Return"));
  EXPECT_TRUE(WaitForPicture([&] { return is_blue(top_row()); })) << demo_->err();
  ASSERT_TRUE(Type("space Escape"));
  EXPECT_EQ(demo_->Wait(kDeadline), 0) << demo_->err();
}

// The viewer in the terminal host inside a plain xterm on the test's display. xterm keeps
// Shift+PgUp for its own scrollback, so that key never reaches the program; Ctrl+PgUp does, and
// looks back. What the terminal was sent is read from xterm's log of it: the status line's words.
TEST_F(WindowXvfbTest, InXtermCtrlPgUpLooksBackWhereShiftPgUpIsTheTerminals) {
  const auto xterm = FindProgram("xterm");
  if (!xterm) GTEST_SKIP() << "xterm is not installed";
  if (!FindProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  const fs::path art = dir_ / "xterm-art";
  fs::create_directories(art);
  std::string piece;
  for (int r = 1; r <= 142; ++r) {
    char row[16];
    std::snprintf(row, sizeof row, "row %03d\r\n", r);
    piece += row;
  }
  std::ofstream(art / "TALL.ANS", std::ios::binary) << piece;
  std::ofstream(art / "CONFIG.DAT", std::ios::binary) << "TALL.ANS\r\n\r\n";
  const fs::path log = dir_ / "xterm.log";
  Start({*xterm, "-geometry", "80x26", "-tn", "xterm-256color", "-l", "-lf", log.string(), "-e",
         QORVIEW_BINARY},
        art, {"QOR_HOST=terminal"});
  auto wait_for_log = [&](const std::function<bool(const std::string&)>& holds) {
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < end) {
      if (holds(ReadFile(log))) return true;
      Sleep(20);
    }
    return false;
  };
  auto has = [](const std::string& text) {
    return [text](const std::string& sent) { return sent.find(text) != std::string::npos; };
  };
  ASSERT_TRUE(wait_for_log(has("TALL.ANS"))) << "no menu in xterm's log";
  ASSERT_TRUE(Type("Return"));
  // Rows 1 to 118 scrolled off (the prompt takes the row after row 142).
  ASSERT_TRUE(wait_for_log(has("118 rows above; Shift/Ctrl+PgUp looks back")))
      << ReadFile(log).substr(0, 4000);
  // Shift+PgUp is xterm's; the one page back is Ctrl+PgUp's alone.
  ASSERT_TRUE(Type("shift+Prior ctrl+Prior"));
  // (Curses sends only the characters that changed on the status line, so its unchanged
  // beginning is not looked for.)
  EXPECT_TRUE(wait_for_log(has("95-119 of 143")));
  EXPECT_FALSE(has("71-95 of 143")(ReadFile(log)));
  ASSERT_TRUE(Type("ctrl+Home"));
  EXPECT_TRUE(wait_for_log([](const std::string& sent) {
    const auto one_page_back = sent.find("95-119 of 143");
    return one_page_back != std::string::npos &&
           sent.find("1-25", one_page_back) != std::string::npos;
  }));
  // None of them reached the viewer: it is at its prompt, where a key brings the menu back and
  // Esc there ends it, and xterm with it.
  EXPECT_TRUE(demo_->is_running());
  ASSERT_TRUE(Type("space Escape"));
  EXPECT_EQ(demo_->Wait(kDeadline), 0);
  EXPECT_TRUE(has("QOR View")(ReadFile(log)));
}

TEST_F(WindowXvfbTest, ACatalogueThatNeverEndsIsLeftWithASignalAndAPipeIsRefusedAtOnce) {
  // CONFIG.DAT the endless /dev/zero: the window is up while the catalogue is read, and SIGINT
  // ends the program as Ctrl-Break does.
  const fs::path endless = dir_ / "endless";
  fs::create_directories(endless);
  fs::create_symlink("/dev/zero", endless / "CONFIG.DAT");
  Start({QORVIEW_BINARY}, endless);
  ASSERT_EQ(kill(demo_->pid(), SIGINT), 0);
  EXPECT_EQ(demo_->Wait(std::chrono::seconds(30)), 255) << demo_->err();
  EXPECT_NE(demo_->out().find("^C"), std::string::npos) << demo_->out();

  // CONFIG.DAT a named pipe nobody writes to: access denied at once.
  const fs::path piped = dir_ / "piped";
  fs::create_directories(piped);
  ASSERT_EQ(mkfifo((piped / "CONFIG.DAT").c_str(), 0644), 0);
  Child viewer;
  viewer.Start({QORVIEW_BINARY}, piped, piped,
               {"DISPLAY=" + display_name_, "QOR_HOST=window", "SDL_VIDEODRIVER=x11"});
  EXPECT_EQ(viewer.Wait(std::chrono::seconds(60)), 5);
  EXPECT_NE(viewer.out().find("Runtime error 005 at "), std::string::npos) << viewer.out();
  EXPECT_NE(viewer.err().find("named pipe"), std::string::npos) << viewer.err();
}
#endif

}  // namespace

#else

TEST(WindowXvfbTest, NeedsXlib) {
  GTEST_SKIP() << "built without Xlib; the window tests need it";
}

#endif
