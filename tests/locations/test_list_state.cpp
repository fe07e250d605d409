/*
 * Checks that a list's column layout and sort order survive as text in an INI file, and that a
 * stored user's layout is applied only while the design stored beside it matches the current one.
 * usersLayout gives the altered layout that the tests format, store and expect back. Fresh folders
 * are made before each test function and each data row, so a ListState finds just the entries that
 * test wrote.
 */
#include <memory>

#include <QTest>

#include "data/ini_file.h"
#include "locations/list_state.h"
#include "support/test_folders.h"

using namespace corvalle;

// QTest handles table cells through the metatype system, so the optional layout must be declared
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(std::optional<corvalle::ListLayout>)

namespace {

const QString section = QStringLiteral("BrowseCORVAL");

// A user's layout: the designed one with Location first, Comments hidden and wider columns.
ListLayout usersLayout()
{
    // The index is a position, and the column member says which column stands there. The swap puts
    // column 2 at position 1 but leaves positions 3 and 8 alone, so those still mean columns 3 and
    // 8.
    ListLayout layout = designedLayout(browseDesignedFormat());
    std::swap(layout[1], layout[2]);
    layout[8].hidden = true;
    layout[3].width = 140;
    return layout;
}

} // namespace

class TestListState : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFolders> folders;
    QString ini;

private Q_SLOTS:
    void init()
    {
        folders = std::make_unique<TestFolders>();
        ini = folders->dataFile(QStringLiteral("POSITION.INI"));
    }
    void cleanup() { folders.reset(); }

    void designedLayoutHasEveryColumn()
    {
        const ListLayout layout = designedLayout(browseDesignedFormat());
        QCOMPARE(int(layout.size()), 14);
        const int widths[] = {10, 107, 89, 60, 25, 46, 47, 51, 100, 100, 80, 100, 100, 100};
        for (int i = 0; i < 14; ++i) {
            QCOMPARE(layout[size_t(i)].column, i);
            QCOMPARE(layout[size_t(i)].width, widths[i]);
        }
    }

    void formatRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("user's layout") << formatListLayout(usersLayout()) << true;
        QTest::newRow("a column missing") << QStringLiteral("0:10|1:107") << false;
        // Column 13's entry is renamed to 12: the text still has fourteen entries, but 12 comes
        // twice and 13 is missing, so counting entries would not be enough to reject it.
        QTest::newRow("a column twice")
            << formatListLayout(usersLayout()).replace(QStringLiteral("13:"), QStringLiteral("12:"))
            << false;
        QTest::newRow("not a number") << formatListLayout(usersLayout())
                                             .replace(QStringLiteral("4:25"), QStringLiteral("4:x"))
                                      << false;
        QTest::newRow("the designed format text") << browseDesignedFormat() << false;
    }
    void formatRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<ListLayout> parsed = parseListLayout(text, 14);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, usersLayout());
    }

    void designedOrUsersLayout_data()
    {
        QTest::addColumn<QString>("storedOriginal"); // "-" when missing
        QTest::addColumn<QString>("storedUsers");    // "-" when missing
        QTest::addColumn<std::optional<ListLayout>>("restored");
        const QString users = formatListLayout(usersLayout());
        const QString designed = browseDesignedFormat();
        QTest::newRow("first open") << "-"
                                    << "-" << std::optional<ListLayout>();
        // The first 40 characters differ from the full design text, which is enough to make the
        // stored design count as another one.
        QTest::newRow("design changed: user's layout not applied")
            << designed.left(40) << users << std::optional<ListLayout>();
        QTest::newRow("same design: user's layout")
            << designed << users << std::optional<ListLayout>(usersLayout());
        QTest::newRow("same design, no user's layout")
            << designed << "-" << std::optional<ListLayout>();
    }
    void designedOrUsersLayout()
    {
        QFETCH(QString, storedOriginal);
        QFETCH(QString, storedUsers);
        QFETCH(std::optional<ListLayout>, restored);
        IniFile file(ini);
        if (storedOriginal != QLatin1String("-"))
            file.setValue(section, QStringLiteral("SRCFOriginal?Browse:1"), storedOriginal);
        if (storedUsers != QLatin1String("-"))
            file.setValue(section, QStringLiteral("SRCF?Browse:1"), storedUsers);

        ListState state(section, QStringLiteral("?Browse:1"), ini);
        // The call also writes the design entry, so its result must rest on the entry as it was
        // before that write.
        QCOMPARE(state.restoreLayout(browseDesignedFormat(), 14), restored);
        // Whatever was stored, the design now stored is the current one.
        QCOMPARE(file.value(section, QStringLiteral("SRCFOriginal?Browse:1")),
                 browseDesignedFormat());
    }

    void layoutAndSortSurviveClosing()
    {
        {
            ListState state(section, QStringLiteral("?Browse:1"), ini);
            // This stores the current design. Without a matching stored design the reopened state
            // would not apply the user's layout.
            state.restoreLayout(browseDesignedFormat(), 14);
            state.saveLayout(usersLayout());
            state.saveSort({4, true});
        }
        // The first ListState has been destroyed by the end of the inner block, so this one works
        // from what it left in the file.
        ListState reopened(section, QStringLiteral("?Browse:1"), ini);
        QCOMPARE(reopened.restoreLayout(browseDesignedFormat(), 14),
                 std::optional<ListLayout>(usersLayout()));
        QCOMPARE(reopened.sort(14), (HeaderSort{4, true}));
        // Saving a default HeaderSort replaces the stored sort, so reading it gives the default
        // again and not column 4.
        reopened.saveSort({});
        QCOMPARE(reopened.sort(14), HeaderSort());
    }
};

QTEST_GUILESS_MAIN(TestListState)
#include "test_list_state.moc"
