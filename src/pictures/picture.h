#pragma once

#include <QRect>
#include <QSize>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace duovak {

class DecodeQueue;
class DrawReports;

// What a loaded picture may hand its work to: the workers that decode ahead
// of the first draw, and where errors found while drawing go. Either may be
// null: without a queue a picture decodes when it is drawn, without reports
// a drawing error is dropped.
struct PictureWorkers {
    DecodeQueue* queue = nullptr;
    DrawReports* reports = nullptr;
};

// Those who show a picture, told on the user-interface thread when work for
// it has finished, so they repaint. Shared with that work, which holds it
// weakly: a picture gone first is simply not told.
class PictureWatchers {
  public:
    void add(const void* who, std::function<void()> ready) {
        remove(who);
        entries_.emplace_back(who, std::move(ready));
    }
    void remove(const void* who) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [who](const auto& e) { return e.first == who; }),
                       entries_.end());
    }
    void notify() const {
        const auto entries = entries_; // a watcher may remove itself
        for (const auto& entry : entries)
            entry.second();
    }

  private:
    std::vector<std::pair<const void*, std::function<void()>>> entries_;
};

// A loaded picture: knows its natural size and draws itself into a rectangle.
// The kinds differ in how a picture control places them (see PictureControl).
// Several controls may show one picture (the cells of one file).
class Picture {
  public:
    enum class Kind { Bitmap, Icon, Metafile, Jpeg };

    virtual ~Picture() = default;
    Q_DISABLE_COPY_MOVE(Picture)
    virtual Kind kind() const = 0;
    virtual QSize naturalSize() const = 0;

    // Given once by the load, before the picture is prepared or drawn.
    virtual void setWorkers(PictureWorkers workers) { (void)workers; }

    // Told once a control knows the size, in device pixels, that the
    // picture will be drawn at, so work for the first draw can start early.
    virtual void prepare(QSize deviceSize) { (void)deviceSize; }

    // True when drawing sets every pixel of the target, so nothing beneath
    // it needs painting.
    virtual bool opaque() const { return false; }

    // Draws into `target` (logical pixels of the painter's device). A picture
    // whose work has not finished draws nothing yet and tells its watchers
    // when it has.
    virtual void draw(QPainter& painter, const QRect& target) const = 0;

    PictureWatchers& watchers() const { return *watchers_; }

  protected:
    Picture() = default;
    std::weak_ptr<PictureWatchers> watchersHandle() const { return watchers_; }

  private:
    std::shared_ptr<PictureWatchers> watchers_ = std::make_shared<PictureWatchers>();
};

} // namespace duovak
