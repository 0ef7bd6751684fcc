#pragma once

#include <cstdint>

namespace duovak {

inline constexpr std::int32_t GameSeconds = 120;

// Seconds left in the current game.
extern std::int32_t TimeLeft;

// Resets the count to 120 and enables Timer1 (keeping a running rhythm).
void StartClock();
// One tick of Timer1.
void Timer1Timer();

} // namespace duovak
