// The answers of one application, zero at start: a slot that no page fills is an empty answer.

#include "qorgen/flow/answer_store.h"

std::array<AnswerSlot, 62> AnswerStore{};
