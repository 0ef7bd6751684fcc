#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace duovak::testing {

// Where a listed start finds its files: a temporary root holding the list
// file and a "work" folder, which is the current directory from `enter()`
// until this goes (the list is read from the current directory's parent).
class ListFolder {
  public:
    ListFolder() = default;
    ListFolder(const ListFolder&) = delete;
    ListFolder& operator=(const ListFolder&) = delete;
    ~ListFolder();

    // Makes "work" and changes into it; call it under ASSERT_NO_FATAL_FAILURE.
    void enter();
    QString root() const { return root_; }
    QString work() const { return work_; }
    QString listFile() const { return root_ + QStringLiteral("/plaatjes.txt"); }
    void writeList(const QByteArray& bytes) const;

  private:
    QTemporaryDir dir_;
    QString root_;
    QString work_;
    QString previous_;
};

} // namespace duovak::testing
