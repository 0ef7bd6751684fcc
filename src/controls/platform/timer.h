#pragma once

#include "controls/platform/dispatch.h"

#include <QObject>
#include <functional>

namespace duovak {

// A periodic timer. Enabling an enabled timer, or disabling a disabled one,
// changes nothing, so a running timer keeps its rhythm. A timer the system
// refuses raises "Not enough timers available".
class Timer : public QObject {
    Q_OBJECT
  public:
    // Ticks run through `dispatch`.
    Timer(QString name, Dispatch dispatch, QObject* parent = nullptr);
    ~Timer() override;

    const QString& name() const { return name_; }
    bool enabled() const { return id_ != 0; }
    void setEnabled(bool enabled);
    int interval() const { return interval_; }
    void setInterval(int milliseconds);

    void setOnTimer(std::function<void()> handler) { onTimer_ = std::move(handler); }
    // Runs one tick as the event loop would (through the dispatch).
    void tick();

  protected:
    void timerEvent(QTimerEvent* event) override;
    // The system's timer; 0 when it refuses one. Tests replace it.
    virtual int startSystemTimer(int milliseconds);

  private:
    QString name_;
    int interval_ = 1000;
    int id_ = 0;
    Dispatch dispatch_;
    std::function<void()> onTimer_;
};

} // namespace duovak
