#pragma once

#include "core/boxes.h"

#include <QMessageBox>
#include <functional>

namespace duovak {

// The real boxes, on QMessageBox.
class QtBoxes : public Boxes {
  public:
    // `title` is the caption of the plain and error boxes: the program title.
    explicit QtBoxes(QString title = {}) : title_(std::move(title)) {}
    const QString& title() const { return title_; }

    void message(const QString& text) override;
    Answer confirm(const QString& text) override;
    void error(const QString& text) override;

    // Seen by tests: called with each box just before it runs.
    static void setOpenedHook(std::function<void(QMessageBox&)> hook);

  private:
    QString title_;
};

} // namespace duovak
