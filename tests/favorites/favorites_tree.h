#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// A small Favorites tree of the kinds of file a real one holds: shortcuts with Windows line
// ends and in the Windows code page, deep and long folder names, a desktop link, a plain
// file, hidden and system files and a folder link back to the top.
struct FavoritesTree {
    explicit FavoritesTree(const QString& root)
        : root(root)
    {
        write("Weather.url", "[InternetShortcut]\r\nURL=http://weather.example/\r\n");
        write("Links/Tools/Site.url", "[InternetShortcut]\nURL=http://tools.example/site\n");
        write("Links/my.url.example.url",
              "\xEF\xBB\xBF[InternetShortcut]\nURL=http://my.example/\n");
        write("Links/Caf\xc3\xa9.URL", "[InternetShortcut]\r\nURL=http://example.com/caf\xe9\r\n");
        write("Computers and Internet/Programming/Code.url",
              "[DEFAULT]\r\nBASEURL=http://wrong/\r\n[InternetShortcut]\r\nURL=http://code.example/"
              "\r\n");
        write("Fourteen chars/A second folder with a name long enough to be cut/Deep.url",
              "[InternetShortcut]\nURL=http://deep.example/\n");
        write("Docs/Manual.desktop",
              "[Desktop Entry]\nType=Link\nName=User manual\nURL=http://manual.example/\n");
        write("Docs/Editor.desktop", "[Desktop Entry]\nType=Application\nExec=editor\n");
        write("Docs/notes.txt", "http://not-a-shortcut.example/\n");
        write("Docs/No address.url", "[InternetShortcut]\nIconIndex=1\n");
        write(".hidden.url", "[InternetShortcut]\nURL=http://hidden.example/\n");
        write("Links/desktop.ini", "[.ShellClassInfo]\nIconIndex=1\n");
        QDir(root).mkpath(QStringLiteral("Empty folder"));
        QFile::link(root, root + QStringLiteral("/Links/Back to the top"));
    }

    void write(const char* relative, const QByteArray& contents) const
    {
        writeFile(root + QLatin1Char('/') + QString::fromUtf8(relative), contents);
    }

    static void writeFile(const QString& path, const QByteArray& contents)
    {
        QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    QString root;
};
