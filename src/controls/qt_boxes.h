#pragma once

#include "core/boxes.h"

#include <QMessageBox>
#include <functional>

namespace duovak {

// The real boxes, on QMessageBox.
class QtBoxes : public Boxes {
  public:
    void message(const QString& text) override;
    Answer confirm(const QString& text) override;
    void error(const QString& text) override;

    // Seen by tests: called with each box just before it runs.
    static void setOpenedHook(std::function<void(QMessageBox&)> hook);
};

// The caption of the plain and error boxes: the program title, set once at
// start-up.
const QString& programTitle();
void setProgramTitle(const QString& title);

} // namespace duovak
