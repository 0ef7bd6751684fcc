/*
 * Loads the picture file selected in a dialog into one PictureControl and shows it in the pane
 * and, on request, in a separate tool window. Both places draw through a PictureView that only
 * refers to the shared control, so one setPicture serves both. A selection passes from
 * showSelected through showFile to the control; then the caption, description and button are
 * brought in line and the views repainted. When a file cannot be shown, showNothing resets the
 * same set together.
 */
#include "app/dialogs/picture_preview.h"

#include "app/window/form1.h"
#include "controls/picture_control.h"
#include "core/spoken_texts.h"
#include "core/texts.h"
#include "pictures/fitting.h"
#include "pictures/load_picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace duovak {

namespace {

// A reader sees a picture view as an image (a plain frame would be read as
// a window's frame).
QAccessibleInterface* pictureViewAccessible(const QString& className, QObject* object) {
    // Qt asks with the object's own class name first and then with those of its base classes. Null
    // for other names leaves other widgets to Qt's own interfaces.
    auto* view = qobject_cast<PictureView*>(object);
    if (!view || className != QLatin1String(PictureView::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(view, QAccessible::Graphic);
}

// Falls back from the widget's screen to the primary one, and to a fixed area when there is no
// screen at all, so callers get a non-empty size to divide up.
QRect availableArea(const QWidget* widget) {
    QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

PictureView::PictureView(const PictureControl& source, QWidget* parent)
    : QFrame(parent), source_(source) {
    // The static's initialiser runs for the first view only, so the factory is registered once
    // however many views are made.
    static const bool installed = [] {
        QAccessible::installFactory(pictureViewAccessible);
        return true;
    }();
    (void)installed;
}

// Centres the fitted size in the area inside the frame. A fitted size of 160 by 80 in an area of
// 160 by 160 is moved by 0 and 40.
QRect PictureView::pictureRect() const {
    const Picture* picture = source_.picture();
    if (!picture)
        return {};
    const QRect area = contentsRect();
    const QSize size = fitPicture(picture->naturalSize(), area.size());
    return {area.topLeft() +
                QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
            size};
}

void PictureView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const Picture* picture = source_.picture();
    if (!picture) {
        painter.drawText(contentsRect(), Qt::AlignCenter, texts::PreviewNoPicture);
        return;
    }
    // Keeps the picture from painting over the frame drawn by the base class.
    painter.setClipRect(contentsRect());
    try {
        picture->draw(painter, pictureRect());
    } catch (const std::exception&) {
        // A preview that cannot draw stays blank; the game never sees it.
    }
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

// The views take only the picture from the control and fit it to their own contents, so the
// control's 1 by 1 rectangle does not limit what they show.
PicturePreview::PicturePreview(QWidget* parent)
    : QWidget(parent), control_(QStringLiteral("PreviewImage"), QRect(0, 0, 1, 1),
                                PictureControl::Placement::Natural) {
    setObjectName(QStringLiteral("PicturePreview"));
    // A picture decoded on the worker shows at once.
    control_.setChangeListener([this](QRect) { repaintViews(); });
    caption_ = new QLabel(texts::PreviewCaption, this);
    caption_->setObjectName(QStringLiteral("PreviewCaption"));
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("PreviewButton"));
    button_->setToolTip(texts::Preview);
    button_->setAccessibleName(spoken::PreviewButton);
    button_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button_->setEnabled(false);
    view_ = new PictureView(control_, this);
    view_->setObjectName(QStringLiteral("PreviewPane"));
    view_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    view_->setMinimumSize(160, 160);
    view_->setAccessibleName(spoken::PreviewPicture);
    view_->setAccessibleDescription(texts::PreviewNoPicture);
    // Reached by Tab, so a reader can hear what it shows.
    view_->setFocusPolicy(Qt::TabFocus);

    auto* top = new QHBoxLayout;
    top->addWidget(caption_, 1);
    top->addWidget(button_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    setMinimumWidth(180);

    connect(button_, &QToolButton::clicked, this, &PicturePreview::openPreviewWindow);
    connect(view_, &PictureView::doubleClicked, this, [this] {
        // The view takes double clicks while it is empty too, whereas the button is disabled then.
        if (control_.picture())
            openPreviewWindow();
    });
}

QString PicturePreview::caption() const {
    return caption_->text();
}

void PicturePreview::repaintViews() {
    // The change listener is set before the view exists, and the window stays null until it is
    // first opened, so both are checked.
    if (view_)
        view_->update();
    if (window_)
        window_->update();
}

void PicturePreview::showNothing() {
    control_.setPicture(nullptr);
    caption_->setText(texts::PreviewCaption);
    view_->setAccessibleDescription(texts::PreviewNoPicture);
    button_->setEnabled(false);
    repaintViews();
}

// A folder fails the isFile test, so moving onto one clears the pane. A failed load clears it as
// well, so the previous picture never stays beside a new selection.
void PicturePreview::showFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        showNothing();
        return;
    }
    try {
        // Drawing errors are no errors of the game: no reports.
        // An icon shows the image a board cell would show.
        control_.setPicture(loadPicture(QFile::encodeName(path), PictureWorkers{&queue_, nullptr},
                                        cellRect(1).size()));
    } catch (const std::exception&) {
        // The preview only looks; a failure here is no error of the game.
        showNothing();
        return;
    }
    // The size is needed here at once, while the pixels may still be decoding on the worker.
    const QSize size = control_.picture()->naturalSize();
    caption_->setText(texts::previewSize(size.width(), size.height()));
    // Read with the picture: its file and its size.
    view_->setAccessibleDescription(QFileInfo(path).fileName() + caption_->text());
    button_->setEnabled(true);
    repaintViews();
}

void PicturePreview::showSelected(const QString& path) {
    // Loading comes first because the description announced is the one showFile sets. After a
    // failed load there is no picture and nothing is said.
    showFile(path);
    if (announcer_ && control_.picture())
        announcer_->announce(view_->accessibleDescription(), Announcer::Manner::Now);
}

void PicturePreview::openPreviewWindow() {
    const Picture* picture = control_.picture();
    if (!picture)
        return;
    // Made once and then reused. As a child of the pane's top-level window it stays usable while
    // that dialog is modal, and is deleted with it.
    if (!window_) {
        window_ = new QDialog(window(), Qt::Tool);
        window_->setObjectName(QStringLiteral("PreviewWindow"));
        window_->setWindowTitle(texts::Preview);
        auto* view = new PictureView(control_, window_);
        view->setFrameStyle(QFrame::NoFrame);
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
    }
    const QRect area = availableArea(window());
    const QSize natural = picture->naturalSize();
    // Each side is limited on its own. With an area of 1920 by 1080, a picture of 4000 by 600
    // gives a window of 1440 by 600, in which the view fits the picture in proportion.
    const QSize size(std::min(natural.width(), area.width() * 3 / 4),
                     std::min(natural.height(), area.height() * 3 / 4));
    window_->resize(size.expandedTo(QSize(1, 1)));
    window_->show();
    // Measured after show, since a window has no frame to count before it is shown.
    const QSize frame = window_->frameGeometry().size();
    window_->move(area.topLeft() +
                  QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2));
    window_->raise();
    window_->activateWindow();
}

} // namespace duovak
