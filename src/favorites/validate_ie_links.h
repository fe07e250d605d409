#pragma once

#include <memory>
#include <optional>

#include <QWidget>

#include "favorites/favorites_window_parts.h"
#include "favorites/validate_favorites.h"
#include "linkcheck/http_session.h"

// "Validating URLs": every file of the Favorites tree tested in a Link Test window, from the
// last to the first; the list keeps the ones that failed and is then titled "Invalid URLs".
// Nothing is written.
namespace corvalle {

class ValidateIELinks : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* procedure = "ValidateIELinks";

    // Tests with `session`, one Link Test step every `paceMs`, once the window is shown.
    explicit ValidateIELinks(std::unique_ptr<HttpSession> session, int paceMs = 1000,
                             QWidget* parent = nullptr);
    ~ValidateIELinks() override;

    // The frame's command: asks first; the window, or null when the user declined.
    static QWidget* start();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void listTree();
    void testNext();

    std::unique_ptr<HttpSession> session_;
    const int paceMs_;
    FavoritesWindowParts parts_;
    std::optional<FavoritesValidation> validation_;
    bool started_ = false;
};

} // namespace corvalle
