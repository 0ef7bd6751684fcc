/*
 * Sets up a board window whose accessibility events pass through a sink into a list that tests
 * filter by object name and event type. The base set-up has to run first, because the sink hangs
 * on the access object of the form's surface. Pictures for cells go through a real file in a
 * temporary directory.
 */
#include "access_fixture.h"

#include "access/board_access.h"
#include "controls/picture_control.h"
#include "writers/bmp_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace duovak::testing {

void AccessFixture::record(QAccessibleEvent& event) {
    QAccessibleInterface* iface = event.accessibleInterface();
    if (!iface)
        return;
    // Name and description are read now, since the object may say something else by the time a
    // test looks.
    HeardEvent heard{event.type(),
                     iface->text(QAccessible::Name),
                     iface->text(QAccessible::Description),
                     {},
                     {}};
    // The event's type decides which subclass the cast may assume; for other types both fields
    // keep their defaults.
    if (event.type() == QAccessible::StateChanged)
        heard.changed = static_cast<QAccessibleStateChangeEvent&>(event).changedStates();
    if (event.type() == QAccessible::TextUpdated)
        heard.text = static_cast<QAccessibleTextUpdateEvent&>(event).textInserted();
    heard_.push_back(std::move(heard));
}

std::vector<HeardEvent> AccessFixture::heardAbout(const QString& name,
                                                  QAccessible::Event type) const {
    std::vector<HeardEvent> found;
    for (const HeardEvent& e : heard_)
        if (e.name == name && e.type == type)
            found.push_back(e);
    return found;
}

void AccessFixture::SetUp() {
    // As start-up names the application after the program title.
    previousName_ = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("duovak"));
    BoardFixture::SetUp();
    BoardAccess* access = BoardAccess::of(&form().surface());
    ASSERT_NE(access, nullptr);
    access->setEventSink([this](QAccessibleEvent& event) { record(event); });
}

void AccessFixture::TearDown() {
    BoardFixture::TearDown();
    // Put back last, so the test's name holds throughout the base tear-down.
    QCoreApplication::setApplicationName(previousName_);
}

QAccessibleInterface* AccessFixture::window() const {
    return QAccessible::queryAccessibleInterface(form_.get());
}

QAccessibleInterface* AccessFixture::boardAccessible() const {
    return QAccessible::queryAccessibleInterface(&form_->surface());
}

void AccessFixture::loadInto(int k, const QString& name) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = pictures_.filePath(name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writers::writeBmp(image));
    // Closing flushes the buffered bytes, so the load by path finds the whole file.
    file.close();
    LoadPictureFile(form().picture(k), QFile::encodeName(path));
}

} // namespace duovak::testing
