#pragma once

class QLabel;
class QWidget;

namespace corvalle {

// A label showing the program's logo.
QLabel* makeLogo(QWidget* parent);

} // namespace corvalle
