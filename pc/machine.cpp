#include "pc/machine.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "pc/console/dos_output.h"
#include "pc/sauce_ice.h"

namespace pc {

namespace {

// Waits that follow one another with no key read or test between them (one wait a byte of a
// display) are paced from the previous deadline rather than from the moment the host woke up,
// so a host's oversleeping does not add up over thousands of waits: a late wake-up is made up by
// the next waits. A run that fell further behind than this starts afresh from the clock.
constexpr std::uint64_t kWaitRunSlackUs = 50'000;

std::string Hex4(std::uint32_t v) {
  char s[8];
  std::snprintf(s, sizeof s, "%04X", v & 0xFFFFu);
  return s;
}

}  // namespace

Pc::Pc(Host& host, std::string_view program_name, std::size_t heap_bytes,
       const PcSettings& settings)
    : host_(host),
      settings_(settings),
      retrace_([this] { return host_.now_us(); }, [this](std::uint64_t t) { host_.IdleUntil(t); }),
      text_(vga_),
      console_(std::make_unique<DosConsole>(vga_)),
      pending_output_(*console_, *this),
      heap_left_(heap_bytes) {
  vga_.set_history(&history_);
  // The screen a DOS user saw before the program took over.
  text_.attribute = 0x07;
  text_.Write("C:\\>");
  text_.Write(program_name);
  text_.Write("\r\n");

  vga_.read_status = [this] { return retrace_.ReadStatus(); };
  vga_.on_mode_set = [this](std::uint8_t mode) {
    char event[16];
    std::snprintf(event, sizeof event, "mode %x", mode);
    host_.Trace(event);
    // A mode set turns the blink back on; what a resident utility of the time did after it, the
    // PC does for its iCE setting: off again at once.
    if (is_ice_on_) vga_.SetBlink(false);
  };
  console_->driver().set_black_scroll_fill(settings_.scroll_fill == ScrollFill::kBlack);
  if (is_output_paced()) pending_output_.ReplanSend();
  SetIceColours(settings_.ice == IceColours::kOn);
  vga_.dac().on_program_write = [this] { host_.Trace("dac"); };
  console_->check_keyboard = [this] { DosKeyboardCheck(); };
  console_->is_keyboard_check_inert = [this] { return InertKeyboardChecksAhead() > 0; };
  host_.Attach(*this);
}

Pc::~Pc() = default;

void Pc::EnableInterrupts() {
  SendPendingOutput();
  interrupts_enabled_ = true;
  for (KeyStroke k : held_keys_) keyboard_.Press(k);
  held_keys_.clear();
  if (held_break_) keyboard_.PressCtrlBreak();
  held_break_ = false;
}

void Pc::DeliverKey(KeyStroke key) {
  SendPendingOutput();
  if (interrupts_enabled_) {
    keyboard_.Press(key);
  } else {
    held_keys_.push_back(key);
  }
}

void Pc::DeliverCtrlBreak() {
  SendPendingOutput();
  if (interrupts_enabled_) {
    keyboard_.PressCtrlBreak();
  } else {
    held_break_ = true;
  }
}

std::uint8_t Pc::In(std::uint16_t port) {
  SendPendingOutput();
  return vga_.In(port);
}

void Pc::Out(std::uint16_t port, std::uint8_t value) {
  SendPendingOutput();
  vga_.Out(port, value);
}

std::uint8_t Pc::NextKey() {
  SendPendingOutput();
  is_wait_run_open_ = false;
  if (is_at_full_speed_) {
    is_at_full_speed_ = false;
    pending_output_.ReplanSend();
  }
  host_.Snapshot(SnapshotReason::kKeyRead);
  std::uint8_t code;
  if (pending_scan_) {
    code = *pending_scan_;
    pending_scan_.reset();
  } else {
    while (!keyboard_.has_key()) host_.SupplyKey(KeyDemand::kRead);
    if (keyboard_.is_break_pending()) {
      keyboard_.Flush();
      keyboard_.ClearBreak();
      Break();
    }
    KeyStroke k = *keyboard_.Take();
    code = k.character;
    if (code == 0) pending_scan_ = k.scan;
  }
  host_.Trace("key " + std::to_string(code));
  return code;
}

bool Pc::KeyWaiting() {
  SendPendingOutput();
  is_wait_run_open_ = false;
  if (is_at_full_speed_) {
    is_at_full_speed_ = false;
    pending_output_.ReplanSend();
  }
  host_.Snapshot(SnapshotReason::kKeyTest);
  bool waiting = pending_scan_.has_value();
  if (!waiting) {
    if (!keyboard_.has_key()) host_.SupplyKey(KeyDemand::kTest);
    waiting = keyboard_.has_key();
  }
  host_.Trace(waiting ? "keytest 1" : "keytest 0");
  return waiting;
}

DosFile Pc::CreateDosFile(std::string_view name, DosError& error) {
  DosFile file = DosFile::Create(name, error);
  if (file.is_open() && !file.is_device()) host_.FileCreated(file.HostPath());
  return file;
}

void Pc::WaitMs(std::uint32_t ms) {
  SendPendingOutput();
  host_.Trace("wait " + std::to_string(ms));
  if (ms >= 100) host_.Snapshot(SnapshotReason::kWait);
  std::uint64_t now = host_.now_us();
  bool continues_run =
      is_wait_run_open_ && now >= wait_deadline_us_ && now - wait_deadline_us_ < kWaitRunSlackUs;
  std::uint64_t start = continues_run ? wait_deadline_us_ : now;
  if (!continues_run) wait_deadline_fraction_ = 0;
  std::uint64_t deadline = start + static_cast<std::uint64_t>(ms) * 1000;
  host_.IdleUntil(deadline);
  wait_deadline_us_ = deadline;
  is_wait_run_open_ = true;
}

void Pc::set_baud(std::uint32_t baud) {
  settings_.baud = baud;
  pending_output_.ReplanSend();
}

void Pc::FinishDisplayAtFullSpeed() {
  is_at_full_speed_ = true;
  pending_output_.ReplanSend();
}

void Pc::AwaitLine() {
  // The line is free when the byte before has landed, unless the program took longer than that
  // to send this one; a host that woke late is made up for by the bytes after, as with a run of
  // waits.
  const std::uint64_t now = host_.now_us();
  const bool continues_run =
      is_wait_run_open_ && now >= wait_deadline_us_ && now - wait_deadline_us_ < kWaitRunSlackUs;
  if (!continues_run) {
    wait_deadline_us_ = now;
    wait_deadline_fraction_ = 0;
  }
  const std::uint64_t baud = settings_.baud;
  wait_deadline_fraction_ += PcSettings::kBitsPerCharacter * 1'000'000;
  wait_deadline_us_ += wait_deadline_fraction_ / baud;
  wait_deadline_fraction_ %= baud;
  is_wait_run_open_ = true;
  host_.IdleUntil(wait_deadline_us_);
}

namespace {

// The keys DOS's look at the keyboard acts on; any other stays queued for the program.
constexpr bool IsKeyDosLooksFor(std::uint8_t character) {
  return character == 0x03 || character == 0x13 || character == 0x10;
}

}  // namespace

void Pc::DosKeyboardCheck() {
  SendPendingOutput();
  if (!keyboard_.has_key()) host_.SupplyKey(KeyDemand::kPeek);
  if (keyboard_.is_break_pending()) {
    keyboard_.Flush();
    keyboard_.ClearBreak();
    Break();
  }
  auto key = keyboard_.Peek();
  if (!key || !IsKeyDosLooksFor(key->character)) return;
  switch (key->character) {
    case 0x03:  // Ctrl-C
      keyboard_.Take();
      Break();
    case 0x13: {  // Ctrl-S: the output pauses until the next key, which DOS takes
      keyboard_.Take();
      while (!keyboard_.has_key()) host_.SupplyKey(KeyDemand::kRead);
      KeyStroke next = *keyboard_.Take();
      if (keyboard_.is_break_pending() || next.character == 0x03) {
        keyboard_.Flush();
        keyboard_.ClearBreak();
        Break();
      }
      return;
    }
    case 0x10:  // Ctrl-P: printer echo; there is no printer
      keyboard_.Take();
      return;
  }
}

std::size_t Pc::InertKeyboardChecksAhead() const {
  // DosKeyboardCheck's every step, done nothing: no output to send, no break, and either a key
  // waiting that the look leaves queued (the host is then not asked), or none and the looks the
  // host says do nothing.
  if (!pending_output_.is_empty() || keyboard_.is_break_pending()) return 0;
  if (!keyboard_.has_key()) return host_.InertPeeksAhead();
  return IsKeyDosLooksFor(keyboard_.Peek()->character) ? 0 : Host::kEveryPeekInert;
}

DosTextFile Pc::OpenTextFile(std::string_view name, DosError& error,
                             DosServicePoint service_point) {
  SendPendingOutput();
  // Under QOR_ICE=sauce the PC looks, as a resident utility hooked into DOS's open would, at
  // what the file's SAUCE record asks for, before the program sends a byte of it.
  // A host that shows the record (the page's panel) is told it once the open has succeeded.
  const bool is_record_wanted = host_.wants_opened_text_files();
  std::optional<qorart::SauceRecord> record;
  if (settings_.ice == IceColours::kSauce || is_record_wanted)
    record = ReadOpenedFileSauce(name, service_point);
  if (settings_.ice == IceColours::kSauce) SetIceColours(record && record->has_ice_colours());
  DosTextFile file = DosTextFile::Open(name, error, std::move(service_point));
  if (is_record_wanted && error.code == 0) {
    OpenedTextFile opened;
    opened.dos_name = name;
    std::string date;
    if (record) {
      date = record->DateText();
      opened.has_record = true;
      opened.title = record->title;
      opened.author = record->author;
      opened.group = record->group;
      opened.date = date;
    }
    host_.TextFileOpened(opened);
  }
  return file;
}

void Pc::SetIceColours(bool on) {
  SendPendingOutput();
  is_ice_on_ = on;
  vga_.SetBlink(!on);
}

std::uint8_t* Pc::AllocateHeap(std::size_t bytes) {
  if (bytes > heap_left_) return nullptr;
  heap_left_ -= bytes;
  // Small blocks (a catalogue takes one per entry) are cut from larger ones, each on a boundary
  // any object may start at; a large block is one of its own. Both come zeroed.
  constexpr std::size_t kAlign = alignof(std::max_align_t);
  std::size_t rounded = (bytes + kAlign - 1) / kAlign * kAlign;
  if (rounded > kHeapChunkBytes / 4) {
    heap_blocks_.push_back(std::make_unique<std::uint8_t[]>(bytes));
    return heap_blocks_.back().get();
  }
  if (chunk_left_ < rounded) {
    heap_blocks_.push_back(std::make_unique<std::uint8_t[]>(kHeapChunkBytes));
    chunk_next_ = heap_blocks_.back().get();
    chunk_left_ = kHeapChunkBytes;
  }
  std::uint8_t* block = chunk_next_;
  chunk_next_ += rounded;
  chunk_left_ -= rounded;
  return block;
}

std::string Pc::HeapRefusal(std::size_t bytes) {
  return "out of memory: a block of " + std::to_string(bytes) +
         " bytes is more than the heap has left (QOR_HEAP sets the heap's size)";
}

std::string Pc::ErrorLocation(const CodeLocation& where) {
  // Segment: a 16-bit hash of the source file's name; offset: the line. Stable for a given
  // source, and two failures in different places give different locations.
  std::string_view file = where.file;
  if (auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;
  for (char c : file) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return Hex4((hash >> 16) ^ (hash & 0xFFFF)) + ":" + Hex4(where.line);
}

void Pc::ConsoleLine(std::string_view line) {
  SendPendingOutput();
  bool text_mode = !vga_.is_graphics_mode();
  if (text_mode) {
    for (char c : line) vga_.Teletype(static_cast<std::uint8_t>(c));
    vga_.Teletype('\r');
    vga_.Teletype('\n');
  }
  host_.ConsoleLine(line, text_mode);
}

void Pc::RunTimeError(int code, std::string_view detail, CodeLocation where) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", code);
  ConsoleLine(std::string("Runtime error ") + number + " at " + ErrorLocation(where) + ".");
  host_.FailureDetail(detail);
  End(code);
}

void Pc::Break() {
  ConsoleLine("^C");
  End(255);
}

void Pc::End(int exit_code) {
  SendPendingOutput();
  throw ProgramEnd{exit_code};
}

}  // namespace pc
