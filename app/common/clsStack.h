#pragma once
// A bounded last-in, first-out stack of values (at most 250 entries). The session keeps three:
// the first saves the mouse pointer around long operations.
#include <array>
#include <cstdint>

#include "db/value.h"

namespace vorlan::shell {

class clsStack {
public:
    static constexpr std::int16_t kMaximo = 250;
    void InitStack() { count_ = 0; }
    // Stores a copy on top; the count afterwards (250, nothing stored, when full).
    std::int16_t Push(const db::Value& v);
    // The top entry, removed; the integer -1 when empty.
    db::Value Pop();
    // The entry at a position from the bottom, without removing it; -1 for position 0 and at or
    // above the count.
    db::Value WhatPop(std::int16_t posicion) const;
    std::int16_t StackCount() const { return count_; }
    bool StackScan(const db::Value& v) const;

private:
    std::array<db::Value, kMaximo + 1> slots_{};
    std::int16_t count_ = 0;
};

} // namespace vorlan::shell
