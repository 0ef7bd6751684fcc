#pragma once

#include <QByteArray>
#include <memory>
#include <vector>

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
        // The names the start is about to load, in the order it loads them,
        // so their files can be read and checked side by side meanwhile.
        // Changes nothing of what the loads then do, nor of their order.
        virtual void expect(const std::vector<QByteArray>& names) { (void)names; }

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
