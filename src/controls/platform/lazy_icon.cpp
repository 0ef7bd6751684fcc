#include "controls/platform/lazy_icon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <memory>
#include <optional>

namespace duovak {

namespace {

// Hands every question to the file's own icon, made on the first one. Sizes
// go through with a pixel ratio of 1, so the file's icon answers in device
// pixels as its engine itself would; QIcon applies the ratio around this one.
class LazyIconEngine : public QIconEngine {
  public:
    explicit LazyIconEngine(QString path) : shared_(std::make_shared<Shared>(std::move(path))) {}

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // As the file's engine paints: the pixmap for the rectangle in device
        // pixels, drawn into it.
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("duovak.LazyIconEngine"); }
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }

  private:
    // For clone() alone: a copy made anywhere else would slice.
    LazyIconEngine(const LazyIconEngine&) = default;
    LazyIconEngine& operator=(const LazyIconEngine&) = delete;

    struct Shared {
        explicit Shared(QString file) : path(std::move(file)) {}
        QString path;
        std::optional<QIcon> icon;
    };

    QIcon& icon() {
        if (!shared_->icon)
            shared_->icon.emplace(shared_->path);
        return *shared_->icon;
    }

    // Clones share the one reading of the file.
    std::shared_ptr<Shared> shared_;
};

} // namespace

QIcon lazyFileIcon(const QString& path) {
    return QIcon(new LazyIconEngine(path));
}

} // namespace duovak
