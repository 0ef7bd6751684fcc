#include "controls/platform/qt_boxes.h"

#include "core/texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstdio>

namespace duovak {

namespace {

std::function<void(QMessageBox&)> openedHook;

QRect screenArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Wraps at word boundaries to at most half the screen's width. QMessageBox
// sizes itself as it is shown: a text wider than min(half the screen, 500)
// is wrapped at that width, widened only to the layout's minimum, and the
// box never grows past a limit of its own (the screen's width up to 1024,
// else min(width - 480, 1000)). So the text is given a minimum width: its
// width on one line, up to half the screen and what that limit leaves
// beside the icon and the margins.
void limitTextWidth(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    box.ensurePolished();
    const QRect area = screenArea();
    label->setWordWrap(false);
    const int oneLine = label->sizeHint().width();
    label->setWordWrap(true);
    // What the box puts beside the text: a probe width in, the margins and
    // the icon's column are what the layout adds to it.
    const int probe = area.width();
    label->setMinimumWidth(probe);
    box.layout()->activate();
    const int beside = box.layout()->totalMinimumSize().width() - probe;
    const int boxLimit = area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000);
    label->setMinimumWidth(std::max(0, std::min({oneLine, area.width() / 2, boxLimit - beside})));
    label->setMaximumWidth(area.width() / 2);
}

// Keeps a box centred on the screen: QMessageBox settles its size only when
// it is shown, so centring once before that leaves it off-centre.
class Centring : public QObject {
    Q_OBJECT

  public:
    explicit Centring(QMessageBox& box) : QObject(&box), box_(box) {
        box.installEventFilter(this);
        centre();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &box_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
            centre();
        return false;
    }

  private:
    void centre() {
        const QRect area = screenArea();
        QRect frame = box_.frameGeometry();
        frame.moveCenter(area.center());
        box_.move(frame.topLeft());
    }
    QMessageBox& box_;
};

void centreOnScreen(QMessageBox& box) {
    box.adjustSize();
    new Centring(box);
}

// Notes whether the box was closed by its close button rather than answered:
// QMessageBox counts that as its escape button.
class CloseWatch : public QObject {
    Q_OBJECT

  public:
    explicit CloseWatch(QMessageBox& box) : QObject(&box), box_(box) {
        box.installEventFilter(this);
    }
    bool closedWithoutAnswer() const { return closed_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &box_ && event->type() == QEvent::Close && !box_.clickedButton())
            closed_ = true;
        return false;
    }

  private:
    QMessageBox& box_;
    bool closed_ = false;
};

// End-to-end tests read what each box said from standard error; the
// program says nothing there unless DUOVAK_LOG_BOXES=1.
bool logBoxes() {
    static const bool on = qEnvironmentVariable("DUOVAK_LOG_BOXES") == QLatin1String("1");
    return on;
}

void logLine(const char* event, const QString& what) {
    if (!logBoxes())
        return;
    std::fprintf(stderr, "DUOVAK-BOX %s %s\n", event, qUtf8Printable(what));
    std::fflush(stderr);
}

// A box that opens over another of the program's boxes (the time-out over
// the praise) hands the keyboard back to it when it closes, and a reader
// would then read that box's words all over again. They were read when it
// opened: from now on the reader finds only its caption and its button.
// What the box shows stays as it is.
void keepWordsFromBeingReadAgain(QWidget* under) {
    auto* box = qobject_cast<QMessageBox*>(under);
    if (auto* label = box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr)
        label->setAccessibleName(QStringLiteral(" "));
}

// What a box shows of its text. A file's name can be a megabyte long, and
// laying out such a text takes the window seconds; so a long text shows its
// beginning and its end around an ellipsis. The message itself stays whole:
// it is what the log says.
QString shownText(const QString& text) {
    constexpr qsizetype Longest = 2048, Kept = Longest / 2;
    if (text.size() <= Longest)
        return text;
    qsizetype head = Kept, tail = text.size() - Kept;
    // A character outside the basic plane stays whole on both sides.
    if (text.at(head - 1).isHighSurrogate())
        --head;
    if (text.at(tail).isLowSurrogate())
        ++tail;
    return text.left(head) + QStringLiteral(" \u2026 ") + text.mid(tail);
}

// Runs the box, whose whole text is `text`; the button that answered it, or
// null when it was closed by its close button.
QAbstractButton* run(QMessageBox& box, const QString& text) {
    keepWordsFromBeingReadAgain(QApplication::activeModalWidget());
    box.setWindowModality(Qt::ApplicationModal);
    const CloseWatch* watch = new CloseWatch(box);
    if (openedHook)
        QMetaObject::invokeMethod(
            &box, [&box] { openedHook(box); }, Qt::QueuedConnection);
    if (logBoxes())
        QMetaObject::invokeMethod(
            &box,
            [&box, &text] {
                logLine("open",
                        QStringLiteral("caption=[%1] text=[%2]").arg(box.windowTitle(), text));
            },
            Qt::QueuedConnection);
    box.exec();
    QAbstractButton* answer = watch->closedWithoutAnswer() ? nullptr : box.clickedButton();
    logLine("closed", QStringLiteral("caption=[%1] button=[%2]")
                          .arg(box.windowTitle(), answer ? answer->text() : QString()));
    return answer;
}

// The one button of a plain or error box, answering Enter and Escape alike.
void addOkButton(QMessageBox& box) {
    QPushButton* ok = box.addButton(texts::OkButton, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
}

} // namespace

void QtBoxes::setOpenedHook(std::function<void(QMessageBox&)> hook) {
    openedHook = std::move(hook);
}

void QtBoxes::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title_, shownText(text));
    addOkButton(box);
    limitTextWidth(box);
    centreOnScreen(box);
    run(box, text);
}

Boxes::Answer QtBoxes::confirm(const QString& text) {
    QMessageBox box(QMessageBox::Question, texts::ConfirmCaption, shownText(text));
    QPushButton* yes = box.addButton(texts::YesButton, QMessageBox::YesRole);
    QPushButton* no = box.addButton(texts::NoButton, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    // Yes before No, centred, whatever the desktop's button order.
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
        buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { button-layout: 0; }"));
        buttons->setCenterButtons(true);
    }
    limitTextWidth(box);
    centreOnScreen(box);
    QAbstractButton* answer = run(box, text);
    if (answer == yes)
        return Answer::Yes;
    if (answer == no)
        return Answer::No;
    return Answer::None;
}

void QtBoxes::error(const QString& text) {
    QMessageBox box(QMessageBox::Critical, title_, shownText(text));
    addOkButton(box);
    run(box, text);
}

} // namespace duovak

#include "qt_boxes.moc"
