#pragma once

#include <QString>

namespace duovak {

// Hands a short message to the screen reader. One small interface, so the
// way it reaches the reader can change (a toolkit's own announcement event,
// once readers present it) without touching what is said.
class Announcer {
  public:
    // Now: said as soon as it can be. Polite: said after what is being
    // spoken, never cutting it off.
    enum class Manner { Now, Polite };

    virtual ~Announcer() = default;
    Q_DISABLE_COPY_MOVE(Announcer)
    virtual void announce(const QString& text, Manner manner) = 0;

  protected:
    Announcer() = default;
};

} // namespace duovak
