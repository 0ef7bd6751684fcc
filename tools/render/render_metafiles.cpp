// Proves that a change to the metafile player leaves every pixel as it was:
// renders metafiles at the cell's size and at 400 pixels on the long side
// and compares two such renderings byte for byte.
// Usage: render_metafiles OUT_DIR FILE_OR_DIR...   renders into OUT_DIR
//        render_metafiles --compare OLD_DIR NEW_DIR compares two renderings
#include "pictures/decoders.h"
#include "pictures/fitting.h"
#include "pictures/metafile/metafile_picture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <cstdio>
#include <map>

namespace {

// Expands the command line into a flat list: a directory gives its metafiles from every level
// below it, sorted, while other arguments go in unchecked, whatever their extension.
QStringList metafilesIn(const QStringList& arguments) {
    QStringList files;
    for (const QString& a : arguments) {
        if (!QFileInfo(a).isDir()) {
            files << a;
            continue;
        }
        QDirIterator it(a, {"*.wmf", "*.emf", "*.WMF", "*.EMF"}, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList found;
        while (it.hasNext())
            found << it.next();
        // QDirIterator promises no order, so sorting keeps the index rows in the same sequence
        // from run to run.
        found.sort();
        files << found;
    }
    return files;
}

// Scales by side over the longer edge, cuts the fractions off and keeps each edge at 1 or more.
// With side 400, 800 x 300 gives 400 x 150, and 2000 x 3 gives 400 x 1 where cutting alone would
// give 0. An empty size stays empty, which makes render skip it.
QSize longSide(QSize natural, int side) {
    if (natural.isEmpty())
        return {};
    const double scale = double(side) / std::max(natural.width(), natural.height());
    return QSize(std::max(1, int(natural.width() * scale)),
                 std::max(1, int(natural.height() * scale)));
}

int render(const QString& outDir, const QStringList& arguments) {
    QDir().mkpath(outDir);
    QFile index(outDir + "/index.txt");
    if (!index.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream out(&index);
    for (const QString& path : metafilesIn(arguments)) {
        QFile f(path);
        // An unreadable file leaves no row in the index and does not change the exit status.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        std::unique_ptr<duovak::Picture> picture;
        try {
            picture = duovak::decodeMetafile(f.readAll());
        } catch (const std::exception& e) {
            // A refusal takes the same three columns as a rendering, with the message where the
            // size would be, so readIndex can parse both alike.
            out << "refused\t" << e.what() << '\t' << path << '\n';
            continue;
        }
        const auto& metafile = static_cast<const duovak::MetafilePicture&>(*picture);
        const QSize natural = picture->naturalSize();
        for (const QSize size :
             {duovak::fitPicture(natural, QSize(97, 97)), longSide(natural, 400)}) {
            if (size.isEmpty())
                continue;
            const QImage image = metafile.render(size);
            // The name hashes the path as given plus the width, and leaves outDir out. Two runs
            // must therefore name their inputs the same way, or compare finds no matching keys.
            const QByteArray name =
                QCryptographicHash::hash((path + QString::number(size.width())).toUtf8(),
                                         QCryptographicHash::Sha1)
                    .toHex()
                    .left(16);
            image.save(outDir + "/" + name + ".png");
            out << name << '\t' << size.width() << 'x' << size.height() << '\t' << path << '\n';
        }
    }
    return 0;
}

// Returns an empty map when the index cannot be opened.
std::map<QString, QString> readIndex(const QString& dir) {
    // "name\tpath" -> its size, or "refused\tpath" -> the message
    std::map<QString, QString> entries;
    QFile index(dir + "/index.txt");
    if (index.open(QIODevice::ReadOnly | QIODevice::Text))
        while (!index.atEnd()) {
            const QString line = QString::fromUtf8(index.readLine()).trimmed();
            // The row "ab, 97x60, p.wmf" becomes key "ab, p.wmf" with value "97x60", tabs standing
            // for the commas. Taking everything from the third field on keeps a path whole even if
            // it holds tabs.
            entries[line.section('\t', 0, 0) + '\t' + line.section('\t', 2)] =
                line.section('\t', 1, 1);
        }
    return entries;
}

int compare(const QString& oldDir, const QString& newDir) {
    const auto before = readIndex(oldDir), after = readIndex(newDir);
    int same = 0, differ = 0;
    for (const auto& [key, size] : before) {
        const QString name = key.section('\t', 0, 0), path = key.section('\t', 1);
        const auto found = after.find(key);
        // For a refused file the value is the message, so a changed message counts as a difference
        // just as a changed size does.
        if (found == after.end() || found->second != size) {
            std::printf("no longer %s: %s\n", qPrintable(size), qPrintable(path));
            ++differ;
            continue;
        }
        // Refusals have no PNG to load; reaching this point means that the messages agree.
        if (name == "refused") {
            ++same;
            continue;
        }
        const QImage a(oldDir + "/" + name + ".png"), b(newDir + "/" + name + ".png");
        qsizetype pixels = 0;
        if (a.size() != b.size()) {
            // Images of different sizes cannot be matched pixel by pixel, so -1 stands in for the
            // count and is printed as such.
            pixels = -1;
        } else {
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    pixels += a.pixel(x, y) != b.pixel(x, y);
        }
        if (pixels == 0) {
            ++same;
        } else {
            ++differ;
            std::printf("%lld pixels differ at %s: %s\n", static_cast<long long>(pixels),
                        qPrintable(size), qPrintable(path));
        }
    }
    for (const auto& [key, size] : after)
        if (!before.count(key))
            std::printf("new entry: %s\n", qPrintable(key.section('\t', 1)));
    std::printf("%d renderings identical, %d differ\n", same, differ);
    // New entries are not counted in differ. When differ is 0 every old key exists in the new
    // index, so equal sizes prove that nothing was added.
    return differ == 0 && after.size() == before.size() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication, whose constructor loads the platform plugin; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "--compare")
        return compare(args[1], args[2]);
    if (args.size() >= 2 && !args[0].startsWith("--"))
        return render(args[0], args.mid(1));
    std::fprintf(stderr, "usage: render_metafiles OUT_DIR FILE_OR_DIR...\n"
                         "       render_metafiles --compare OLD_DIR NEW_DIR\n");
    // Status 2 sets a wrong call apart from the 1 that render and compare return.
    return 2;
}
