#pragma once

#include <QObject>

#include "data/events.h"

// A location list as the refresh notice sees it: counts the notices it is posted.
class RefreshListener : public QObject {
public:
    int notices = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == corvalle::RefreshEvent) {
            ++notices;
            return true;
        }
        return QObject::event(e);
    }
};
