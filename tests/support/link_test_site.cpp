/*
 * Adds both routes to a server member that already runs.
 */
#include "support/link_test_site.h"

LinkTestSite::LinkTestSite(const QByteArray& homePage)
{
    server.route("/home", HttpTestServer::page(homePage));
    server.route("/slow", HttpTestServer::slowPage(homePage));
}
