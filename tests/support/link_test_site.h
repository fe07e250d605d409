#pragma once

#include <QByteArray>

#include "linkcheck/curl_http_session.h"
#include "support/http_test_server.h"
#include "support/test_folders.h"

// What the link tests run against: their own folders, a local server with `homePage` at /home
// and, held back for a minute, at /slow, a port that refuses, and the program's session.
struct LinkTestSite {
    explicit LinkTestSite(const QByteArray& homePage);

    TestFolders folders;
    HttpTestServer server;
    RefusingPort refusing;
    corvalle::CurlHttpSession session;
};
