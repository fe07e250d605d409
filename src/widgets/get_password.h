#pragma once

#include <optional>

#include <QDialog>
#include <QString>

class QLineEdit;

// "Security Check": asks for the start-up password. The entry takes up to 32 characters,
// masked; a cancel is an outcome of its own, never a text the user could type.
namespace corvalle {

class GetPassword : public QDialog {
    Q_OBJECT
public:
    static constexpr char procedure[] = "GetPassword";

    explicit GetPassword(QWidget* parent = nullptr);

    // Shows the window modally: the typed text, or nothing when the user cancelled.
    static std::optional<QString> ask(QWidget* parent = nullptr);

private:
    QLineEdit* entry_;
};

} // namespace corvalle
