#pragma once

#include <QString>
#include <functional>

namespace duovak {

// Hands a short message to the screen reader. One small interface, so the
// way it reaches the reader can change (a toolkit's own announcement event,
// once readers present it) without touching what is said.
class Announcer {
  public:
    // Now: said as soon as it can be. Polite: said after what is being
    // spoken, never cutting it off.
    enum class Manner { Now, Polite };
    // A message's words, asked for when they are said, so that what they
    // tell (the seconds left) holds then; empty once there is nothing to say.
    using Text = std::function<QString()>;

    virtual ~Announcer() = default;
    Q_DISABLE_COPY_MOVE(Announcer)
    virtual void announce(Text text, Manner manner) = 0;
    void announce(const QString& text, Manner manner) {
        announce(Text([text] { return text; }), manner);
    }

  protected:
    Announcer() = default;
};

} // namespace duovak
