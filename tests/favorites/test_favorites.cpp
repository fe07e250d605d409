#include <QDir>
#include <QFile>
#include <QTest>

#include "data/registry.h"
#include "favorites/favorites_folder.h"
#include "favorites/internet_shortcut.h"
#include "support/test_folders.h"

using namespace corvalle;

class TestFavorites : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void folderComesFromTheRegistry();
    void shortcutAddress_data();
    void shortcutAddress();
};

void TestFavorites::folderComesFromTheRegistry()
{
    TestFolders folders;
    QCOMPARE(favoritesFolder(), QDir::homePath() + QStringLiteral("/Favorites"));

    const QString folder = QStringLiteral("/srv/shared/Favorites of a long path");
    QVERIFY(RegistryAccessor().set(
        QString::fromLatin1(RegistryAccessor::currentUser),
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("Favorites"), folder));
    QCOMPARE(favoritesFolder(), folder);
}

void TestFavorites::shortcutAddress_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("address");

    QTest::newRow("among other sections")
        << QByteArray("[DEFAULT]\r\nURL=http://wrong/\r\n[InternetShortcut]\r\n"
                      "URL=http://example.com/a?b=c,d\r\nIconIndex=1\r\n")
        << "http://example.com/a?b=c,d";
    QTest::newRow("no URL entry") << QByteArray("[InternetShortcut]\r\nIconIndex=1\r\n") << "";
    QTest::newRow("not an INI file") << QByteArray("just some text\n") << "";
}

void TestFavorites::shortcutAddress()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, address);

    TestFolders folders;
    QFile file(folders.dataFile(QStringLiteral("Example.url")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    QCOMPARE(corvalle::shortcutAddress(file.fileName()), address);
}

QTEST_GUILESS_MAIN(TestFavorites)
#include "test_favorites.moc"
