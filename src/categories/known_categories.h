#pragma once

#include <QSet>
#include <QString>

// The categories a run has found or added, so that each is looked up once: a run adds
// categories but never removes one. Names count as the category key compares them.
namespace corvalle {

class KnownCategories {
public:
    bool contains(const QString& name);
    void add(const QString& name);

private:
    static QString keyText(const QString& name);

    QSet<QString> keys_;
    QString last_; // the name asked for last, as given: most finds share their neighbour's
};

} // namespace corvalle
