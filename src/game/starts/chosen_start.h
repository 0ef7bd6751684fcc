#pragma once

namespace duovak {

// "Zelf plaatjes kiezen": a game with 17 pictures the player picks.
void Zelfplaatjeskiezen1Click();

} // namespace duovak
