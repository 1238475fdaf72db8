// DOS character output collected (pending_output.h): its sending, and where the next comes.
#include "pc/console/pending_output.h"

#include <algorithm>

#include "pc/console/dos_output.h"

namespace pc {

void PendingOutput::Send() {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(bytes_.data()),
                                            static_cast<std::size_t>(cursor_.end - bytes_.data()));
  // They stay where they are meanwhile: only a program collects output, and the road calls back
  // into nothing but the keyboard check.
  cursor_.end = bytes_.data();
  // The next send is planned by the road's count as it is afterwards, also when the check ended
  // the program.
  struct Replan {
    PendingOutput& output;
    ~Replan() { output.PlanSend(); }
  } replan{*this};
  if (!machine_.is_output_paced()) [[likely]] {
    road_.Write(bytes);
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The host's key may end the pacing while a byte is on its way: the rest at once.
    if (!machine_.is_output_paced()) {
      road_.Write(bytes.subspan(i));
      return;
    }
    machine_.AwaitLine();
    road_.Write(bytes.subspan(i, 1));
  }
}

void PendingOutput::PlanSend() {
  if (machine_.is_output_paced()) {
    cursor_.send_at = bytes_.data() + 1;
    return;
  }
  // At the first look that may do something, past those that will not.
  constexpr std::size_t kInterval = DosConsole::kKeyboardCheckInterval;
  const std::size_t inert = std::min(machine_.InertKeyboardChecksAhead(), kCapacity / kInterval);
  cursor_.send_at =
      bytes_.data() + std::min(road_.bytes_to_keyboard_check() + inert * kInterval, kCapacity);
}

}  // namespace pc
