#pragma once

#include <QFile>
#include <QTest>

#include "locations/list_export.h"
#include "locations/location_list_view.h"
#include "support/recording_printer.h"

// The list's printout and its comma-delimited export, as the list menu makes them, show
// `password` (a location's site password in `list`) masked, one asterisk a character.
inline void checkPasswordsMasked(corvalle::LocationListView* list, const QString& password,
                                 const QString& csvFile)
{
    const QString masked(password.size(), QLatin1Char('*'));
    RecordingPrinter recording;
    list->paintList(&recording.printer);
    QVERIFY(recording.paint.texts.contains(masked));
    QVERIFY(recording.paint.texts.filter(password).isEmpty());

    QVERIFY(corvalle::exportListCsv(*list->locationModel(), list->shownColumns(), csvFile));
    QFile written(csvFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    QVERIFY(text.contains(QStringLiteral(",Password,")));
    QVERIFY(text.contains(QLatin1Char(',') + masked + QLatin1Char(',')));
    QVERIFY(!text.contains(password));
}
