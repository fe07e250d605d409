#pragma once

#include <memory>

#include <QObject>

#include "data/browse_registry.h"
#include "shell/frame.h"
#include "support/refresh_listener.h"

// The program's frame, open and shown on the installed store, for windows opened as its
// commands open them: with a location list that counts the refresh notices, and a parent for
// one test's waits (deleted before the frame's windows). Made after the store, ended before it.
struct OpenFrame {
    OpenFrame()
    {
        corvalle::RefreshThreads::current().add(&list);
        frame = std::make_unique<corvalle::Main>();
        frame->show();
    }
    ~OpenFrame()
    {
        frame.reset();
        pollers.reset();
        corvalle::RefreshThreads::current().remove(&list);
    }
    OpenFrame(const OpenFrame&) = delete;
    OpenFrame& operator=(const OpenFrame&) = delete;

    RefreshListener list;
    std::unique_ptr<QObject> pollers = std::make_unique<QObject>();
    std::unique_ptr<corvalle::Main> frame;
};
