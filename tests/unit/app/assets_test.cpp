// The program finds its data beside itself and names a missing asset.
#include "app/assets.h"
#include "core/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace duovak;

TEST(Assets, FoundRelativeToTheProgram) {
    const QString path = assetPath(QStringLiteral("background.jpg"));
    EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    // cleanPath folds the ".." away as text: a program in /opt/x/bin gives /opt/x/share/duovak.
    // dataDirectory must return the folded form for the strings to match.
    const QString expected = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                             QStringLiteral("/../share/duovak"));
    EXPECT_EQ(dataDirectory().toStdString(), expected.toStdString());
}

TEST(Assets, AMissingAssetIsNamedWithWhereItWasLookedFor) {
    try {
        assetPath(QStringLiteral("no-such-asset.png"));
        // Reached only when assetPath returned without throwing; an exception that is not an Error
        // passes the handler and fails the test by itself.
        FAIL() << "no error for a missing asset";
    } catch (const Error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"no-such-asset.png\" is missing"), std::string::npos) << message;
        EXPECT_NE(message.find(dataDirectory().toStdString()), std::string::npos) << message;
    }
}
