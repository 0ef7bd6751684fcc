/*
 * Sets up the temporary folders for a listed start and restores the previous current directory
 * afterwards.
 */
#include "support/list_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace duovak::testing {

ListFolder::~ListFolder() {
    // Empty when enter() never got as far as changing directory. This runs before dir_ is
    // destroyed, so the folder is left before its removal.
    if (!previous_.isEmpty())
        QDir::setCurrent(previous_);
}

void ListFolder::enter() {
    ASSERT_TRUE(dir_.isValid());
    root_ = QDir(dir_.path()).canonicalPath();
    ASSERT_TRUE(QDir(root_).mkdir(QStringLiteral("work")));
    work_ = root_ + QStringLiteral("/work");
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work_));
}

void ListFolder::writeList(const QByteArray& bytes) const {
    QFile list(listFile());
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    ASSERT_EQ(list.write(bytes), bytes.size());
}

} // namespace duovak::testing
