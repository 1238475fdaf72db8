#include "pc/host/headless/headless_host.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "pc/machine.h"

namespace pc {

HeadlessHost::HeadlessHost(std::vector<ScriptKey> keys,
                           std::optional<std::string> capture_directory)
    : keys_(std::move(keys)), capture_directory_(std::move(capture_directory)) {}

std::unique_ptr<HeadlessHost> HeadlessHost::FromEnvironment(std::string& error) {
  std::vector<ScriptKey> keys;
  if (const char* path = std::getenv("QOR_KEYS"); path != nullptr && *path != '\0') {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = std::string("cannot read key script '") + path + "': " + std::strerror(errno);
      return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    KeyScriptError bad;
    auto parsed = ParseKeyScript(text.str(), bad);
    if (!parsed) {
      error = std::string("key script '") + path + "', line " + std::to_string(bad.line) +
              ", column " + std::to_string(bad.column) + ": " + bad.message;
      return nullptr;
    }
    keys = std::move(*parsed);
  }
  std::optional<std::string> capture;
  if (const char* dir = std::getenv("QOR_CAPTURE"); dir != nullptr && *dir != '\0') capture = dir;
  auto host = std::make_unique<HeadlessHost>(std::move(keys), std::move(capture));
  if (!host->OpenCapture(error)) return nullptr;
  return host;
}

bool HeadlessHost::OpenCapture(std::string& error) {
  if (!capture_directory_) return true;
  return capture_.Open(*capture_directory_, error);
}

void HeadlessHost::IdleUntil(std::uint64_t deadline_us) {
  if (deadline_us > now_us_) now_us_ = deadline_us;
}

void HeadlessHost::SupplyKey(KeyDemand demand) {
  if (next_key_ < keys_.size()) {
    const ScriptKey& key = keys_[next_key_++];
    if (key.is_ctrl_break) {
      pc_->DeliverCtrlBreak();
    } else {
      pc_->DeliverKey(key.stroke);
    }
    return;
  }
  if (demand == KeyDemand::kPeek) return;
  std::fflush(stdout);
  std::fprintf(stderr, "key script exhausted\n");
  pc_->End(254);
}

void HeadlessHost::Trace(std::string_view event) {
  capture_.Trace(now_us_, event);
}

void HeadlessHost::Snapshot(SnapshotReason reason) {
  if (capture_.is_open()) capture_.Snapshot(now_us_, pc_->vga(), pc_->frame_number(), reason);
}

void HeadlessHost::ConsoleLine(std::string_view line, bool /*in_text_mode*/) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputs("\r\n", stdout);
  std::fflush(stdout);
}

void HeadlessHost::FailureDetail(std::string_view detail) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
}

void HeadlessHost::Finish(int exit_code) {
  capture_.Trace(now_us_, "exit " + std::to_string(exit_code));
  capture_.Final(pc_->vga(), pc_->frame_number());
}

}  // namespace pc
