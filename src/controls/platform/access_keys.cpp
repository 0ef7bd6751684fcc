/*
 * Works in two passes over one menu level: keys already marked are collected first, then each
 * unmarked caption takes its first free character, so an existing mark wins even when it comes
 * later.
 */
#include "controls/platform/access_keys.h"

#include <set>

namespace duovak {

namespace {

bool isKeyChar(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

// The access key a caption already carries: the character after a single "&".
QChar existingKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        // A doubled "&" is a literal ampersand, so both are skipped: "A && &B" yields B.
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

} // namespace

QStringList withAccessKeys(const QStringList& captions) {
    std::set<char16_t> used;
    for (const QString& caption : captions)
        if (QChar key = existingKey(caption); !key.isNull())
            used.insert(key.unicode());
    QStringList result;
    for (const QString& caption : captions) {
        if (!existingKey(caption).isNull()) {
            result << caption;
            continue;
        }
        QString marked = caption;
        // After "File" has taken F, "Find" becomes "F&ind"; a caption with no free character stays
        // unmarked.
        for (qsizetype i = 0; i < caption.size(); ++i) {
            const QChar upper = caption[i].toUpper();
            if (isKeyChar(upper) && !used.count(upper.unicode())) {
                used.insert(upper.unicode());
                marked.insert(i, u'&');
                break;
            }
        }
        result << marked;
    }
    return result;
}

} // namespace duovak
