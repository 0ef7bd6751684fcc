#pragma once

#include <QByteArray>
#include <memory>

namespace duovak {

// The loads of one game start. Cells loaded through one run may share what
// they load; the run ends when it is destroyed.
class PictureLoads {
  public:
    virtual ~PictureLoads() = default;
    // Loads the named file (bytes as the file system takes them) into the
    // picture of cell k. On failure raises an Error and leaves the cell's
    // picture as it was.
    virtual void load(int cell, const QByteArray& name) = 0;
};

// The cells' pictures, as the game starts reach them. The window
// implements it with its picture controls.
class CellPictures {
  public:
    // How a start's loads meet the event loop: the listed start loads all
    // cells without giving it a turn; the chosen start runs a dialog between
    // two pairs, while the cells loaded so far may be painted.
    enum class Run { Uninterrupted, BetweenDialogs };

    virtual ~CellPictures() = default;
    virtual std::unique_ptr<PictureLoads> beginLoads(Run run) = 0;
};

} // namespace duovak
