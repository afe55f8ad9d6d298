/*
 * Keeps values in a fixed array with a count that marks both the next free slot and the end of the
 * valid entries.
 */
#include "common/clsStack.h"

namespace vorlan::shell {

std::int16_t clsStack::Push(const db::Value& v) {
    if (count_ >= kMaximo) return kMaximo;
    slots_[static_cast<std::size_t>(count_)] = v;
    return ++count_;
}

db::Value clsStack::Pop() {
    if (count_ == 0) return db::Value(-1);
    // Lowering the count is enough; the slot keeps its old value until Push overwrites it.
    --count_;
    return slots_[static_cast<std::size_t>(count_)];
}

db::Value clsStack::WhatPop(std::int16_t posicion) const {
    if (posicion <= 0 || posicion >= count_) return db::Value(-1);
    return slots_[static_cast<std::size_t>(posicion)];
}

bool clsStack::StackScan(const db::Value& v) const {
    for (std::int16_t i = 0; i < count_; ++i)
        if (slots_[static_cast<std::size_t>(i)] == v) return true;
    return false;
}

} // namespace vorlan::shell
