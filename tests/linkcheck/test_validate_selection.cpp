/*
 * Checks two plain functions of the batch link test from tables of cases: selectedForBatch(),
 * which decides whether a location takes part, and failureReason(), which puts a failed fetch into
 * words. Each _data() slot fills the rows for the slot of the same name, which builds a record or
 * an HttpFetch from the row and compares the result with the row's last column. No store, window
 * or network is involved.
 */
#include <QTest>

#include "linkcheck/batch_check.h"
#include "linkcheck/validate_selection.h"

using namespace corvalle;

namespace {

// Only its distance from the neighbouring days and from 0 matters.
constexpr DayNumber day = 82000;

} // namespace

class TestValidateSelection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosesByTypeAndAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("validated");
        QTest::addColumn<int>("lastValidated");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("selected");

        const QString plain = QStringLiteral("http://a.example/");
        QTest::newRow("blank type is All") << plain << 1 << day << "" << 0 << true;
        QTest::newRow("All tests a failed one") << plain << 2 << day << "All" << 0 << true;
        QTest::newRow("untested: never tested") << plain << 0 << 0 << "All Untested" << 0 << true;
        // Any result, passed or failed, takes a link out of the untested ones.
        QTest::newRow("untested: passed") << plain << 1 << day << "All Untested" << 0 << false;
        QTest::newRow("untested: failed") << plain << 2 << day << "All Untested" << 0 << false;
        // The chosen day itself counts: 82000 is selected and 82001, in the next row, is not.
        QTest::newRow("by date: on the day")
            << plain << 1 << day << "By Last Test Date" << day << true;
        QTest::newRow("by date: the day after")
            << plain << 1 << day + 1 << "By Last Test Date" << day << false;
        QTest::newRow("by date: never tested")
            << plain << 0 << 0 << "By Last Test Date" << day << true;
        // With no date the limit is 0, so a link last tested on day 0, meaning not at all, is
        // within it, while one tested on day 1 is past it.
        QTest::newRow("by date, none chosen: never tested")
            << plain << 0 << 0 << "By Last Test Date" << 0 << true;
        QTest::newRow("by date, none chosen: tested")
            << plain << 1 << 1 << "By Last Test Date" << 0 << false;
        // Untested and http, so only the type can rule it out.
        QTest::newRow("cancelled type") << plain << 0 << 0 << "Cancel" << 0 << false;
        QTest::newRow("https") << "https://a.example/" << 0 << 0 << "All" << 0 << true;
        QTest::newRow("scheme in capitals") << "HTTP://A.EXAMPLE/" << 0 << 0 << "All" << 0 << true;
        QTest::newRow("https in mixed case")
            << "Https://a.example/" << 0 << 0 << "All" << 0 << true;
        // The leading blank matters: the scheme has to stand at the very start of the address.
        QTest::newRow("http later in the text")
            << " http://a.example/" << 0 << 0 << "All" << 0 << false;
        QTest::newRow("ftp") << "ftp://a.example/" << 0 << 0 << "All" << 0 << false;
        // The blank type means All, so the address alone refuses it.
        QTest::newRow("mail") << "mailto:someone@a.example" << 0 << 0 << "" << 0 << false;
    }
    void choosesByTypeAndAddress()
    {
        QFETCH(QString, address);
        QFETCH(int, validated);
        QFETCH(int, lastValidated);
        QFETCH(QString, type);
        QFETCH(int, before);
        LocationRecord r;
        r.location = address;
        r.validated = static_cast<quint8>(validated);
        r.lastValidated = lastValidated;
        const ValidateChoice choice{type, before};
        // QTEST compares with the current row's value in the named column.
        QTEST(selectedForBatch(r, choice), "selected");
    }

    // The rows show which cause is named when several could be.
    void namesWhyAFetchFailed_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("bodyRead");
        QTest::addColumn<QString>("statusLine");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused") << false << false << ""
                                 << "refused"
                                 << "refused";
        // The status line is good, but the body didn't arrive, so the failure text is the reason.
        QTest::newRow("time-out after the headers") << true << false << "HTTP/1.1 200 OK"
                                                    << "time-out"
                                                    << "time-out";
        // The page was read in full, so the server's own status line is the reason.
        QTest::newRow("error page") << true << true << "HTTP/1.1 404 Not Found"
                                    << ""
                                    << "HTTP/1.1 404 Not Found";
        // Opened, read and answered with 200: no other cause is left, so the page's content is
        // blamed. The fetch passed in carries no page text.
        QTest::newRow("404 in a good page") << true << true << "HTTP/1.1 200 OK"
                                            << ""
                                            << "\"404\" in page";
    }
    void namesWhyAFetchFailed()
    {
        QFETCH(bool, opened);
        QFETCH(bool, bodyRead);
        QFETCH(QString, statusLine);
        QFETCH(QString, failure);
        HttpFetch fetch;
        fetch.opened = opened;
        fetch.bodyRead = bodyRead;
        fetch.statusLine = statusLine;
        fetch.failure = failure;
        QTEST(failureReason(fetch), "reason");
    }
};

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestValidateSelection)
#include "test_validate_selection.moc"
