// qorart render FILE... [-o DIR] [--rows 25|50] [--whole] [--lf-as-crlf] [--as-meant]
// [--scale N] [--aspect dos|square]: one PNG per file, a pack's files each one of them, the files
// shared out over every processor core; a progress bar on a terminal, none when piped; a file
// that fails is a message, and the batch goes on. Each picture is written whole or not at all (a
// temporary renamed over its name), and a run ended by a signal leaves no temporaries.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "pc/archive_directory.h"
#include "pc/ascii_case.h"
#include "qorart/catalogue/catalogue_writer.h"
#include "qorart/catalogue/sauce.h"
#include "qorart/commands.h"
#include "qorart/files.h"
#include "qorart/packs.h"
#include "qorart/render/animation.h"
#include "qorart/render/as_meant.h"
#include "qorart/render/picture.h"

namespace qorart {

namespace {

using pc::EqualsIgnoringCase;

// A file to render: one named on the command line, or one of a pack's.
struct RenderItem {
  std::string file;                  // its path, or the pack's
  pc::DosDirectory* pack = nullptr;  // the pack it is in, if any
  pc::DosEntry entry;                // which file of the pack
};

struct RenderJob {
  std::vector<std::string> files;
  std::vector<std::unique_ptr<pc::DosDirectory>> packs;
  std::vector<RenderItem> items;
  std::string output_directory;  // empty: beside each file, or its pack
  DisplayOptions options;
  bool is_as_meant = false;  // each piece's options as its author meant (as_meant.h)
  PictureShape shape;
  bool is_animation = false;  // an animated GIF of the display arriving (animation.h)
  std::uint32_t baud = 0;     // its speed; 0: kAnimationBaud
  std::string extension = ".png";
};

// What the workers say, one line at a time, with the progress bar kept below the lines.
class Reporter {
 public:
  explicit Reporter(std::size_t total) : total_(total), is_bar_shown_(isatty(STDERR_FILENO)) {}

  void Line(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (is_bar_shown_) std::fputs("\r\x1b[K", stderr);
    std::fprintf(stderr, "qorart: %s\n", Shown(text).c_str());
    if (is_bar_shown_) DrawBar();
  }
  void Done() {
    std::lock_guard lock(mutex_);
    ++done_;
    if (is_bar_shown_) DrawBar();
  }
  void Finish() {
    std::lock_guard lock(mutex_);
    if (is_bar_shown_) std::fputs("\r\x1b[K", stderr);
  }

 private:
  void DrawBar() {
    constexpr std::size_t kWidth = 40;
    std::size_t filled = total_ == 0 ? kWidth : done_ * kWidth / total_;
    std::string bar(filled, '#');
    bar.resize(kWidth, '.');
    std::fprintf(stderr, "\r[%s] %zu/%zu", bar.c_str(), done_, total_);
    std::fflush(stderr);
  }

  std::mutex mutex_;
  std::size_t total_;
  std::size_t done_ = 0;
  bool is_bar_shown_;
};

// The processor cores this process may run on (taskset, a container's share), so that a run
// held to one core does not start a worker for every core of the machine.
unsigned UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

std::string OutputPath(const RenderJob& job, const RenderItem& item) {
  std::filesystem::path input(item.file);
  // A file of a pack is named by its own name, the last part of its path in the pack.
  std::string name = (item.pack ? item.entry.name : input.filename().string()) + job.extension;
  if (job.output_directory.empty()) return (input.parent_path() / name).string();
  return (std::filesystem::path(job.output_directory) / name).string();
}

// One picture to make: the item and where its picture goes.
struct Task {
  const RenderItem* item;
  std::string output;
};

// How a file is named in messages.
std::string ItemName(const RenderItem& item) {
  return item.pack ? PackFileName(item.file, item.entry) : item.file;
}

// Where each item's picture goes. Two different files whose pictures would share a name (two
// packs into one -o DIR) each get their own: the first keeps NAME.png, the next NAME-2.png, and
// so on, said on standard error; a file named twice is rendered once.
std::vector<Task> PlanOutputs(const RenderJob& job, Reporter& reporter) {
  namespace fs = std::filesystem;
  auto key = [](const std::string& path) { return fs::path(path).lexically_normal().string(); };
  std::set<std::string> taken;
  for (const RenderItem& item : job.items) taken.insert(key(OutputPath(job, item)));
  std::map<std::string, const RenderItem*> first_of;  // an output's first item
  std::vector<Task> tasks;
  for (const RenderItem& item : job.items) {
    Task task{&item, OutputPath(job, item)};
    auto [first, is_new] = first_of.try_emplace(key(task.output), &item);
    if (!is_new) {
      const RenderItem& earlier = *first->second;
      std::error_code ec;
      const bool is_same_file =
          earlier.pack == nullptr && item.pack == nullptr &&
          (earlier.file == item.file || fs::equivalent(earlier.file, item.file, ec));
      if (is_same_file) continue;
      const fs::path out(task.output);
      for (int n = 2;; ++n) {
        const std::string candidate =
            (out.parent_path() / (out.stem().string() + "-" + std::to_string(n) + job.extension))
                .string();
        if (taken.insert(key(candidate)).second) {
          reporter.Line("'" + ItemName(item) + "' goes to '" + candidate + "': '" +
                        ItemName(earlier) + "' has the name '" + task.output + "'");
          task.output = candidate;
          break;
        }
      }
    }
    tasks.push_back(std::move(task));
  }
  return tasks;
}

// One file: read, show, write. False when it failed, with the reason said.
bool RenderOne(const RenderJob& job, const Task& task, Reporter& reporter) {
  const RenderItem& item = *task.item;
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> record;
  std::string error;
  const std::string file = ItemName(item);
  if (item.pack) {
    if (!ReadPackFile(*item.pack, item.entry, bytes, error)) {
      reporter.Line(error);
      return false;
    }
  } else {
    // The text the viewer would send, bounded: what a worker holds of a piece; and for the
    // piece as meant, the record at its end.
    std::unique_ptr<ArtSource> source = OpenArt(file, error);
    if (!source || !ReadShownText(*source, file, kTextScanBytes, bytes, error)) {
      reporter.Line(error);
      return false;
    }
    if (job.is_as_meant) {
      record.resize(static_cast<std::size_t>(
          std::min<std::uint64_t>(source->Size(), SauceRecord::kRecordBytes)));
      std::optional<std::size_t> n = source->ReadAt(source->Size() - record.size(), record);
      if (!n || *n != record.size()) {
        reporter.Line("cannot read '" + file + "': " + source->Error());
        return false;
      }
    }
  }
  DisplayOptions options =
      job.is_as_meant ? AsMeant(job.options, item.pack ? std::span(bytes) : std::span(record))
                      : job.options;
  if (job.is_animation) options.settings.baud = job.baud != 0 ? job.baud : kAnimationBaud;
  if (!options.is_lf_as_crlf) {
    if (std::size_t bare = CountBareLineFeeds(bytes); bare > 0)
      reporter.Line("warning: '" + file + "': " + BareLineFeedWarning(bare));
  }
  if (!WriteThroughTemporary(
          task.output,
          [&](const std::string& temporary, std::string& write_error) {
            return job.is_animation
                       ? WriteAnimation(temporary, bytes, options, write_error)
                       : WritePicture(temporary, bytes, options, job.shape, write_error);
          },
          error)) {
    reporter.Line(error);
    return false;
  }
  return true;
}

// RenderOne, with any failure it did not foresee said as this file's, so the batch goes on.
bool RenderOneSafely(const RenderJob& job, const Task& task, Reporter& reporter) {
  try {
    return RenderOne(job, task, reporter);
  } catch (const std::bad_alloc&) {
    reporter.Line("'" + ItemName(*task.item) + "': not rendered: out of memory");
  } catch (const std::exception& e) {
    reporter.Line("'" + ItemName(*task.item) + "': not rendered: " + e.what());
  }
  return false;
}

// The words after the command: false with `complaint` for a command line that cannot be used.
bool ReadRenderJob(const std::vector<std::string>& args, RenderJob& job, std::string& complaint) {
  auto refuse = [&complaint](std::string text) {
    complaint = std::move(text);
    return false;
  };
  bool are_options_over = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (are_options_over || a.empty() || a[0] != '-' || a == "-") {
      job.files.push_back(a);
    } else if (a == "--") {
      are_options_over = true;
    } else if (a == "-o" || a == "--output") {
      if (i + 1 >= args.size()) return refuse("render: " + a + " needs a directory");
      job.output_directory = args[++i];
    } else if (a == "--rows") {
      if (i + 1 >= args.size()) return refuse("render: --rows needs 25 or 50");
      const std::string& rows = args[++i];
      if (rows != "25" && rows != "50")
        return refuse("render: --rows is 25 or 50, not '" + rows + "'");
      job.options.is_fifty_lines = rows == "50";
    } else if (a == "--whole") {
      job.options.is_whole = true;
    } else if (a == "--lf-as-crlf") {
      job.options.is_lf_as_crlf = true;
    } else if (a == "--as-meant") {
      job.is_as_meant = true;
    } else if (a == "--animate") {
      job.is_animation = true;
    } else if (a == "--baud") {
      const std::string value = i + 1 < args.size() ? args[++i] : "";
      pc::PcSettings settings;
      std::string error;
      if (!pc::ParsePcSettings(value.c_str(), nullptr, nullptr, settings, error) || value.empty())
        return refuse(
            "render: --baud is a modem speed: 300, 1200, 2400, 4800, 9600, 14400, "
            "19200, 28800, 38400, 57600 or 115200");
      job.baud = settings.baud;
    } else if (a == "--scale") {
      const std::string value = i + 1 < args.size() ? args[++i] : "";
      const bool is_whole_number =
          value.size() == 1 && value[0] >= '1' && value[0] <= '0' + PictureShape::kMostScale;
      if (!is_whole_number)
        return refuse("render: --scale is a whole number from 1 to " +
                      std::to_string(PictureShape::kMostScale) +
                      (value.empty() ? std::string() : ", not '" + value + "'"));
      job.shape.scale = value[0] - '0';
    } else if (a == "--aspect") {
      const std::string value = i + 1 < args.size() ? args[++i] : "";
      if (value != "dos" && value != "square")
        return refuse("render: --aspect is dos (4:3, as the window shows it) or square" +
                      (value.empty() ? std::string() : ", not '" + value + "'"));
      job.shape.is_dos_aspect = value == "dos";
    } else {
      return refuse("render: unknown option '" + a + "'");
    }
  }
  if (job.files.empty()) return refuse("render: name at least one file");
  if (job.baud != 0 && !job.is_animation)
    return refuse("render: --baud is the speed of an --animate");
  if (job.is_animation) {
    if (job.options.is_whole || job.shape.scale != 1 || job.shape.is_dos_aspect)
      return refuse(
          "render: --animate is the screen as it arrives: not with --whole, "
          "--scale or --aspect");
    job.extension = ".gif";
  }
  return true;
}

// The items of the job: each file named, each file of each pack named but the pack's catalogue,
// which is no art. False when a pack could not be opened (said; the others are still rendered).
bool GatherItems(RenderJob& job) {
  bool is_every_pack_open = true;
  for (const std::string& file : job.files) {
    if (!pc::HasPackName(file)) {
      job.items.push_back({file, nullptr, {}});
      continue;
    }
    std::unique_ptr<pc::DosDirectory> pack = OpenPackOrSay(file);
    if (!pack) {
      is_every_pack_open = false;
      continue;
    }
    for (pc::DosEntry& e : PackFiles(*pack)) {
      if (!EqualsIgnoringCase(e.dos_name, kCatalogueName))
        job.items.push_back({file, pack.get(), std::move(e)});
    }
    job.packs.push_back(std::move(pack));
  }
  return is_every_pack_open;
}

// The tasks shared out over the usable cores, each worker taking the next task undone. False
// when a picture failed.
bool RenderEach(const RenderJob& job, const std::vector<Task>& tasks, Reporter& reporter) {
  std::atomic<bool> has_failed{false};
  std::atomic<std::size_t> next{0};
  const unsigned cores = UsableCores();
  const std::size_t workers = std::min<std::size_t>(cores, tasks.size());
  std::vector<std::thread> threads;
  for (std::size_t w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      for (std::size_t i = next++; i < tasks.size(); i = next++) {
        if (!RenderOneSafely(job, tasks[i], reporter)) has_failed = true;
        reporter.Done();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  return !has_failed;
}

}  // namespace

int RenderCommand(const std::vector<std::string>& args) {
  RenderJob job;
  std::string complaint;
  if (!ReadRenderJob(args, job, complaint)) return UsageError(complaint);
  if (!job.output_directory.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(job.output_directory, ec);
    if (ec) {
      std::fprintf(stderr, "qorart: cannot make '%s': %s\n", Shown(job.output_directory).c_str(),
                   ec.message().c_str());
      return kExitFailed;
    }
  }

  RemoveTemporariesOnSignals();
  const bool is_every_pack_open = GatherItems(job);
  Reporter reporter(job.items.size());
  const std::vector<Task> tasks = PlanOutputs(job, reporter);
  // A file named twice counts once done.
  for (std::size_t skipped = tasks.size(); skipped < job.items.size(); ++skipped) reporter.Done();
  const bool is_every_picture_made = RenderEach(job, tasks, reporter);
  reporter.Finish();
  return is_every_pack_open && is_every_picture_made ? kExitDone : kExitFailed;
}

}  // namespace qorart
