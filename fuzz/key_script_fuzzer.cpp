// Fuzzes the key-script reader: any bytes give either keys or an error that names a place inside
// the script, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hosts/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  pc::KeyScriptError error;
  auto keys = pc::ParseKeyScript(text, error);
  // The script read one key at a time gives the same keys, or the same error.
  pc::KeyScriptError check_error;
  auto script = pc::KeyScript::Check(std::string(text), check_error);
  if (script.has_value() != keys.has_value()) std::abort();
  if (keys) {
    if (keys->size() > size) std::abort();  // every key takes at least one byte
    for (const pc::ScriptKey& k : *keys) {
      if (k.stroke.character > 0x7E) std::abort();
      if (script->Next() != k) std::abort();
    }
    if (script->Next().has_value()) std::abort();
  } else {
    if (check_error.line != error.line || check_error.column != error.column) std::abort();
    if (error.line < 1 || error.column < 1 || error.message.empty()) std::abort();
    if (static_cast<std::size_t>(error.line) > size + 1) std::abort();
  }
  return 0;
}
