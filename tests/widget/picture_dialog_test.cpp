// The picture-open dialog on its own: its file-type list, what it hands
// back, and what it remembers.
#include "app/dialogs/picture_dialog.h"
#include "app/dialogs/picture_preview.h"
#include "core/error.h"
#include "dialog_driver.h"
#include "picture_files.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>
#include <set>

namespace duovak::testing {
namespace {

const QStringList Labels = {
    "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)",
    "JPEG Image File (*.jpg)",
    "JPEG Image File (*.jpeg)",
    "Bitmaps (*.bmp)",
    "Icons (*.ico)",
    "Enhanced Metafiles (*.emf)",
    "Metafiles (*.wmf)",
};

class PictureDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        a_ = dir_.filePath("a.bmp");
        b_ = dir_.filePath("b.bmp");
        writePicture(a_, {8, 8}, Qt::red);
        writePicture(b_, {8, 8}, Qt::blue);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QString a_;
    QString b_;
};

TEST_F(PictureDialogTest, OffersThePictureFormatsWithAllFirstAndSelected) {
    EXPECT_EQ(PictureDialog::filterLabels(), Labels);
    PictureDialog dialog;
    DialogScript script;
    script.then([&](QFileDialog& d) {
        QComboBox& combo = fileTypeCombo(d);
        QStringList shown;
        for (int i = 0; i < combo.count(); ++i)
            shown << combo.itemText(i);
        EXPECT_EQ(shown, Labels);
        EXPECT_EQ(combo.currentIndex(), 0);
        EXPECT_EQ(d.windowTitle(), QFileDialog::tr("Open"));
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(d.fileMode(), QFileDialog::AnyFile);
        EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(d.isSizeGripEnabled());
        EXPECT_TRUE(d.isModal());
        EXPECT_TRUE(fileNameEdit(d).text().isEmpty());
        pressCancel(d);
    });
    EXPECT_FALSE(dialog.execute());
    EXPECT_EQ(script.opened(), 1);
}

// Each entry lists the files of its own patterns, in any case, and no others.
TEST_F(PictureDialogTest, EachFileTypeListsItsOwnFiles) {
    for (const char* name :
         {"c.jpg", "d.JPEG", "e.ico", "f.emf", "g.wmf", "h.gif", "i.png", "j.txt", "k.BMP"})
        writeGarbage(path(name));
    struct Case {
        int entry;
        QStringList names;
    };
    const std::vector<Case> cases = {
        {0, {"a.bmp", "b.bmp", "c.jpg", "d.JPEG", "e.ico", "f.emf", "g.wmf", "k.BMP"}},
        {1, {"c.jpg"}},
        {2, {"d.JPEG"}},
        {3, {"a.bmp", "b.bmp", "k.BMP"}},
        {4, {"e.ico"}},
        {5, {"f.emf"}},
        {6, {"g.wmf"}},
    };
    PictureDialog dialog;
    DialogScript script;
    for (const Case& c : cases)
        script.then([&](QFileDialog& d) {
            d.setDirectory(dir_.path());
            pickFileType(d, c.entry);
            EXPECT_EQ(listedNames(d, int(c.names.size())), c.names) << "entry " << c.entry;
            pressCancel(d);
        });
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_FALSE(dialog.execute());
    EXPECT_EQ(script.opened(), int(cases.size()));
}

TEST_F(PictureDialogTest, RemembersOnlyAConfirmedFileAndItsFileType) {
    PictureDialog first;
    PictureDialog second;
    DialogScript script;
    script.then(confirmName(a_, 3));
    EXPECT_EQ(first.execute(), std::optional<QString>(a_));
    EXPECT_EQ(first.fileName(), a_);
    EXPECT_EQ(first.filterIndex(), 3);

    // Next time it offers that file, in its folder, with that file type; a
    // cancelled run after other choices changes nothing.
    script.then([&](QFileDialog& d) {
        EXPECT_EQ(fileNameEdit(d).text(), "a.bmp");
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(dir_.path()).canonicalPath());
        EXPECT_EQ(fileTypeCombo(d).currentIndex(), 3);
        cancelAfter(b_, 1)(d);
    });
    EXPECT_FALSE(first.execute());
    EXPECT_EQ(first.fileName(), a_);
    EXPECT_EQ(first.filterIndex(), 3);

    // The other dialog remembers for itself.
    script.then([&](QFileDialog& d) {
        EXPECT_TRUE(fileNameEdit(d).text().isEmpty());
        EXPECT_EQ(fileTypeCombo(d).currentIndex(), 0);
        confirmName(b_, 4)(d);
    });
    EXPECT_EQ(second.execute(), std::optional<QString>(b_));
    EXPECT_EQ(second.filterIndex(), 4);
    EXPECT_EQ(first.fileName(), a_);
    EXPECT_EQ(first.filterIndex(), 3);

    script.then([&](QFileDialog& d) {
        EXPECT_EQ(fileNameEdit(d).text(), "a.bmp");
        EXPECT_EQ(fileTypeCombo(d).currentIndex(), 3);
        pressCancel(d);
    });
    EXPECT_FALSE(first.execute());
    EXPECT_EQ(script.opened(), 4);
}

// Any name is handed back with its full path, also one of a file that does
// not exist or has no picture extension; a folder is entered instead.
TEST_F(PictureDialogTest, HandsBackAnyTypedNameAndEntersFolders) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
    struct Case {
        QString typed;
        QString expected;
        Typing typing = Typing::OverSelection;
    };
    const std::vector<Case> cases = {
        {path("missing.bmp"), path("missing.bmp")},
        {"b.bmp", b_},
        {"typed.gif", path("typed.gif")},
        {"no-extension", path("no-extension")},
        // The picked name erased first, then another typed.
        {"missing.bmp", path("missing.bmp"), Typing::AfterErasing},
        {"b.bmp", b_, Typing::AfterErasing},
        {"c.bmp", path("c.bmp"), Typing::AfterErasing},
    };
    writePicture(path("c.bmp"), {8, 8}, Qt::green);
    for (const Case& c : cases) {
        PictureDialog dialog;
        DialogScript script;
        script.then([&](QFileDialog& d) {
            d.setDirectory(dir_.path());
            clickEntry(d, "a.bmp");
            typeName(d, c.typed, c.typing);
            pressOpen(d);
        });
        EXPECT_EQ(dialog.execute(), std::optional<QString>(c.expected)) << c.typed.toStdString();
        EXPECT_EQ(dialog.fileName(), c.expected);
    }

    PictureDialog dialog;
    DialogScript script;
    script.then([&](QFileDialog& d) {
        d.setDirectory(dir_.path());
        typeName(d, "sub");
        pressOpen(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(path("sub")).canonicalPath());
        typeName(d, "inside.bmp");
        pressOpen(d);
    });
    EXPECT_EQ(dialog.execute(), std::optional<QString>(path("sub/inside.bmp")));
}

// Selecting a folder in the list and confirming opens the folder.
TEST_F(PictureDialogTest, ConfirmingASelectedFolderEntersIt) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
    PictureDialog dialog;
    DialogScript script;
    script.then([&](QFileDialog& d) {
        d.setDirectory(dir_.path());
        EXPECT_EQ(listedNames(d, 3), QStringList({"a.bmp", "b.bmp", "sub"}));
        clickEntry(d, "sub");
        pressOpen(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(path("sub")).canonicalPath());
        pressCancel(d);
    });
    EXPECT_FALSE(dialog.execute());
    EXPECT_TRUE(dialog.fileName().isEmpty());
}

// Qt's dialog would keep its folder history in the user's settings; the
// game writes no files.
TEST_F(PictureDialogTest, WritesNoSettingsFile) {
    {
        PictureDialog dialog;
        DialogScript script;
        script.then(confirmName(a_));
        ASSERT_TRUE(dialog.execute());
    }
    const QString file = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
}

// In the detail view the Size, Type and Date columns show their whole text,
// their headings' too, and the name takes the rest of the view: no room is
// left over to their right.
TEST_F(PictureDialogTest, DetailColumnsFitWhatTheyShowAndTheNameTakesTheRest) {
    writeBytes(path("c.emf"), QByteArray(10700, 'x'));
    writeBytes(path("d.jpeg"), QByteArray(123456, 'x'));
    PictureDialog dialog;
    DialogScript script;
    script.then([&](QFileDialog& d) {
        d.setDirectory(dir_.path());
        auto* detail = d.findChild<QToolButton*>(QStringLiteral("detailModeButton"));
        ASSERT_NE(detail, nullptr);
        QTest::mouseClick(detail, Qt::LeftButton);
        auto* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->isVisible());
        listedNames(d, 4);
        QHeaderView* header = tree->header();
        ASSERT_EQ(header->count(), 4);
        // What a column needs: its widest entry or its heading.
        const QAbstractItemView& view = *tree;
        const auto needs = [&](int column) {
            return std::max(view.sizeHintForColumn(column), header->sectionSizeHint(column));
        };
        const auto fits = [&] {
            for (int column = 1; column < 4; ++column)
                if (header->sectionSize(column) < needs(column))
                    return false;
            return header->length() == tree->viewport()->width();
        };
        // The sizes and dates come in from Qt's file-system thread.
        EXPECT_TRUE(QTest::qWaitFor(fits, 5000));
        for (int column = 1; column < 4; ++column)
            EXPECT_GE(header->sectionSize(column), needs(column)) << "column " << column;
        EXPECT_EQ(header->length(), tree->viewport()->width()) << "room left to the right";
        EXPECT_GE(header->sectionSize(0), needs(0)) << "the short names fit too";
        pressCancel(d);
    });
    EXPECT_FALSE(dialog.execute());
    EXPECT_EQ(script.opened(), 1);
}

// The dialog and its preview pane open inside the screen's available area,
// frame included, at any size and density of the screen, with room for the
// file list and the pane. Run on the default screen and, by their own test
// entries, on 1280 x 1024 at one and at twice the density.
TEST_F(PictureDialogTest, FitsTheScreenWithItsPreview) {
    PictureDialog dialog;
    DialogScript script;
    script.then([&](QFileDialog& d) {
        const QRect area = d.screen()->availableGeometry();
        // The frame is put right once it is known, just after the dialog shows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(d.frameGeometry()); }, 5000))
            << "frame " << d.frameGeometry().x() << "," << d.frameGeometry().y() << " "
            << d.frameGeometry().width() << "x" << d.frameGeometry().height() << " on "
            << area.width() << "x" << area.height();
        auto* pane = d.findChild<QWidget*>(QStringLiteral("PreviewPane"));
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->isVisible());
        const QRect shown(pane->mapTo(&d, QPoint(0, 0)), pane->size());
        EXPECT_TRUE(d.rect().contains(shown));
        EXPECT_GE(pane->width(), 160);
        EXPECT_GE(pane->height(), 160);
        EXPECT_GE(fileView(d).width(), 200);
        pressCancel(d);
    });
    EXPECT_FALSE(dialog.execute());
    EXPECT_EQ(script.opened(), 1);
}

// The registry makes each dialog when first asked for, and keeps it.
// A screen reader's bridge holds each key and hands it on late to the
// widget that had the focus: a name's Return or an Escape then reaches the
// name box past the completer's list, and the box passes it to the dialog.
// Were the list still open as the dialog closes, Qt would not make the
// owner window active again (offscreen does not show that part): the list
// goes first.
TEST_F(PictureDialogTest, ItsCompletionListClosesBeforeItDoesWhenAKeyPassesTheList) {
    writePicture(path("aap.bmp"), {8, 8}, Qt::green);
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
        PictureDialog dialog;
        DialogScript script;
        bool completing = false;
        std::optional<bool> listAtClose;
        script.then([&](QFileDialog& d) {
            d.setDirectory(dir_.path());
            listedNames(d, 3);
            // The completer knows the folder's names once its model has read
            // them; the next key then shows its list.
            typeName(d, "a");
            QLineEdit& edit = fileNameEdit(d);
            QCompleter* completer = edit.completer();
            ASSERT_NE(completer, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return completer->completionCount() > 0; }, 5000));
            QTest::keyClick(&edit, Qt::Key_A);
            completing = QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, 5000);
            QObject::connect(&d, &QDialog::finished,
                             [&, completer] { listAtClose = completer->popup()->isVisible(); });
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&edit, &press);
        });
        const std::optional<QString> chosen = dialog.execute();
        ASSERT_TRUE(completing) << "the name box showed no completion";
        EXPECT_EQ(chosen,
                  key == Qt::Key_Return ? std::optional<QString>(path("aa")) : std::nullopt);
        ASSERT_TRUE(listAtClose.has_value()) << "the dialog did not close";
        EXPECT_FALSE(*listAtClose) << "the completion list was still open";
    }
}

TEST(PictureDialogs, MadeWhenFirstUsedAndKept) {
    PictureDialogs dialogs(nullptr, 17);
    EXPECT_EQ(dialogs.count(), 17);
    for (int p = 1; p <= 17; ++p)
        EXPECT_FALSE(dialogs.made(p)) << p;
    PictureDialog& fifth = dialogs.dialog(5);
    EXPECT_TRUE(dialogs.made(5));
    EXPECT_FALSE(dialogs.made(4));
    EXPECT_FALSE(dialogs.made(6));
    EXPECT_EQ(&dialogs.dialog(5), &fifth);
    for (int p : {0, 18, -1})
        EXPECT_THROW(dialogs.dialog(p), Error) << p;
    EXPECT_FALSE(dialogs.made(0));
    EXPECT_FALSE(dialogs.made(18));
}

TEST_F(PictureDialogTest, AReaderHearsWhichDialogIsOpenOnceAndWhatThePreviewShows) {
    PictureDialogs dialogs(nullptr, 17);
    struct Seen {
        QString title, name, description, view, viewDescription, button;
        QStringList looseLabels; // shown labels that label nothing
    };
    std::vector<Seen> seen;
    auto look = [&](QFileDialog& dialog) {
        auto* preview = dialog.findChild<PicturePreview*>(QStringLiteral("PicturePreview"));
        ASSERT_NE(preview, nullptr);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&dialog);
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&preview->view());
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(&preview->previewButton());
        // A reader reads a dialog's labels that label nothing with its name;
        // the preview's caption is read with the preview.
        QStringList loose;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->isVisible() && !label->buddy() && !preview->isAncestorOf(label))
                loose << label->text();
        seen.push_back({dialog.windowTitle(), window->text(QAccessible::Name),
                        window->text(QAccessible::Description), view->text(QAccessible::Name),
                        view->text(QAccessible::Description), button->text(QAccessible::Name),
                        loose});
    };
    DialogScript script;
    const auto lookAndCancel = [&](QFileDialog& dialog) {
        look(dialog);
        pressCancel(dialog);
    };
    // Dialog 17 opens again on the file last confirmed in it, which the
    // preview shows.
    script.then(lookAndCancel).then(confirmName(a_)).then(lookAndCancel);
    dialogs.dialog(3).execute();
    dialogs.dialog(17).execute();
    dialogs.dialog(17).execute();
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        // The title is the window system's, the same for all 17.
        EXPECT_EQ(s.title, seen[0].title);
        EXPECT_EQ(s.description, "") << "the number is said once, with the title";
        EXPECT_EQ(s.view, "Voorbeeld");
        EXPECT_EQ(s.button, "Groot voorbeeld");
        EXPECT_EQ(s.looseLabels, QStringList());
    }
    EXPECT_EQ(seen[0].name, seen[0].title + ", plaatje 3 van 17");
    EXPECT_EQ(seen[0].viewDescription, "(None)");
    EXPECT_EQ(seen[1].name, seen[1].title + ", plaatje 17 van 17");
    EXPECT_EQ(seen[1].viewDescription, "a.bmp (8x8)");
    EXPECT_EQ(script.unexpected(), 0);
}

// The folder and file-type lists are read by their labels and tell their
// choice.
TEST_F(PictureDialogTest, TheListsAreReadByTheirLabelsWithTheirChoice) {
    PictureDialog dialog;
    DialogScript script;
    script.then([&](QFileDialog& d) {
        const auto labels = [](QWidget& widget) {
            QStringList texts;
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&widget);
            for (const auto& [label, relation] : list->relations(QAccessible::Label))
                texts << label->text(QAccessible::Name);
            return texts;
        };
        QComboBox& types = fileTypeCombo(d);
        auto* folders = d.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
        ASSERT_NE(folders, nullptr);
        EXPECT_EQ(labels(types), QStringList{"Files of type:"});
        EXPECT_EQ(labels(*folders), QStringList{"Look in:"});
        EXPECT_EQ(types.accessibleDescription(), Labels[0]);
        pickFileType(d, 4);
        EXPECT_EQ(types.accessibleDescription(), Labels[4]);
        d.setDirectory(dir_.path());
        EXPECT_EQ(folders->accessibleDescription(), folders->currentText());
        EXPECT_EQ(QDir(folders->currentText()), QDir(dir_.path()));
        pressCancel(d);
    });
    EXPECT_FALSE(dialog.execute());
    EXPECT_EQ(script.opened(), 1);
}

// What the announcer was given to say.
class RecordingAnnouncer : public Announcer {
  public:
    using Announcer::announce;
    void announce(Text text, Manner) override { said.push_back(text()); }
    std::vector<QString> said;
};

TEST_F(PictureDialogTest, ThePreviewIsReachedByTabAndEachNewSelectionIsHeard) {
    writePicture(path("c.bmp"), {5, 3}, Qt::green);
    writeGarbage(path("d.bmp"));
    RecordingAnnouncer heard;
    PictureDialog dialog;
    DialogScript script;
    script.then([&](QFileDialog& d) {
        auto* preview = d.findChild<PicturePreview*>(QStringLiteral("PicturePreview"));
        ASSERT_NE(preview, nullptr);
        preview->setAnnouncer(&heard);
        d.setDirectory(dir_.path());
        listedNames(d, 4);
        // The keys below walk the list in its shown order, which the model
        // sorts a moment after the entries are listed.
        QAbstractItemView& view = fileView(d);
        const auto shownOrder = [&] {
            QStringList names;
            for (int row = 0; row < view.model()->rowCount(view.rootIndex()); ++row)
                names << view.model()->index(row, 0, view.rootIndex()).data().toString();
            return names;
        };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return shownOrder() == QStringList({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
            },
            5000))
            << shownOrder().join(QLatin1Char(' ')).toStdString();
        clickEntry(d, "c.bmp");
        EXPECT_EQ(heard.said, std::vector<QString>{"c.bmp (5x3)"});
        // By key: the entry above, then the one below, which shows nothing
        // and is not spoken over.
        QTest::keyClick(&fileView(d), Qt::Key_Up);
        QTest::keyClick(&fileView(d), Qt::Key_Down);
        QTest::keyClick(&fileView(d), Qt::Key_Down);
        EXPECT_EQ(preview->picture(), nullptr);
        EXPECT_EQ(heard.said, (std::vector<QString>{"c.bmp (5x3)", "b.bmp (8x8)", "c.bmp (5x3)"}));
        // Tab goes round the dialog through the preview and its button.
        QTest::keyClick(&fileView(d), Qt::Key_Up);
        std::set<QWidget*> reached;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.insert(QApplication::focusWidget());
        }
        EXPECT_EQ(reached.count(&preview->view()), 1u);
        EXPECT_EQ(reached.count(&preview->previewButton()), 1u);
        pressCancel(d);
    });
    EXPECT_FALSE(dialog.execute());
    EXPECT_EQ(script.opened(), 1);
}

} // namespace
} // namespace duovak::testing
