#pragma once
// Runs a program of the kit on the headless host: its keys from a script, its capture in a
// directory, read back when it has ended.

#include <filesystem>
#include <string>

#include "tests/support/capture.h"
#include "tests/support/process.h"

namespace qor_test {

struct HeadlessRequest {
  // The program, its working directory, further settings (QOR_HEAP ...) and deadline. QOR_HOST,
  // QOR_KEYS and QOR_CAPTURE are set here; QOR_HEAP is taken out unless `process.set` gives it.
  ProcessRequest process;
  std::string keys;                 // the key script
  std::filesystem::path keys_file;  // where it is written
  std::filesystem::path capture;    // QOR_CAPTURE; no capture when empty
};

struct HeadlessResult : ProcessResult {
  Capture capture;
};

HeadlessResult RunHeadless(const HeadlessRequest& request);

}  // namespace qor_test
