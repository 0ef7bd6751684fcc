#pragma once

#include "game/starts/picture_list.h"

#include <QByteArray>
#include <array>

namespace duovak {

// The 17 names of the picture list file, entry i-1 from line i.
extern std::array<QByteArray, PictureListLines> PictureNames;

// "Met door de pc gekozen plaatjes spelen": a game with the pictures that
// ../plaatjes.txt names.
void Metdoordepcgekozenplaatjesspelen1Click();

} // namespace duovak
