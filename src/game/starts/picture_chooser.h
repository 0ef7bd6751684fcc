#pragma once

#include <QString>
#include <optional>

namespace duovak {

// The 17 picture-open dialogs, as the chosen start reaches them. The window
// implements it with its dialogs.
class PictureChooser {
  public:
    virtual ~PictureChooser() = default;
    Q_DISABLE_COPY_MOVE(PictureChooser)
    // Runs the dialog of pair p (1..17) modally and hands back the full path
    // of the confirmed file, or nothing when the player cancels.
    virtual std::optional<QString> choose(int pair) = 0;

  protected:
    PictureChooser() = default;
};

} // namespace duovak
