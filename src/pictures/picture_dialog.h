#pragma once

namespace duovak {

// One picture-open dialog; remembers the file and file type last confirmed.
class PictureDialog {
  public:
    PictureDialog() = default;
};

} // namespace duovak
