#include "console/acknowledgements.h"

namespace console {

void Acknowledgements::wait_for_key() { keyboard_.wait_for_acknowledgement(); }

void Acknowledgements::wait_for_enter() {
  while (const auto key = keyboard_.wait_for_acknowledgement()) {
    if (key->character == host::keys::enter.character) return;
  }
}

void Acknowledgements::wait_for_character() {
  if (unread_characters_ > 0) {
    --unread_characters_;
  } else if (const auto line = keyboard_.read_line()) {
    unread_characters_ = line->size();
  }
}

}  // namespace console
