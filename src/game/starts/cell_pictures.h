#pragma once

#include <QByteArray>
#include <memory>

namespace duovak {

// The cells' pictures, as the game starts reach them. The window implements
// it with its picture controls.
class CellPictures {
  public:
    // The loads of one game start. Cells loaded through it share what they
    // load (one picture per file); the start's loads end when it goes.
    class Loads {
      public:
        virtual ~Loads() = default;
        Q_DISABLE_COPY_MOVE(Loads)
        // Loads the named file (bytes as the file system takes them) into
        // the picture of cell k. On failure raises an Error and leaves the
        // cell's picture as it was.
        virtual void LoadPictureFile(int cell, const QByteArray& name) = 0;

      protected:
        Loads() = default;
    };

    virtual ~CellPictures() = default;
    Q_DISABLE_COPY_MOVE(CellPictures)
    virtual std::unique_ptr<Loads> beginLoads() = 0;

  protected:
    CellPictures() = default;
};

} // namespace duovak
