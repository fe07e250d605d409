#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>

#include "widgets/command_table.h"

// The access keys (Alt+letter) a user can press in a window, as shown by its texts.
namespace access_keys {

// The letter marked with "&" in `text`, lower-cased; empty when there is none.
inline QString keyOf(const QString& text)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    return mnemonic.isEmpty() ? QString()
                              : mnemonic.toString().section(QLatin1Char('+'), -1).toLower();
}

// The key of every visible button, buddied label and group box of `window`.
inline QStringList keysOf(const QWidget* window)
{
    QStringList keys;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            text = button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(w); label && label->buddy())
            text = label->text();
        else if (const auto* box = qobject_cast<const QGroupBox*>(w))
            text = box->title();
        if (const QString key = keyOf(text); !key.isEmpty())
            keys << key;
    }
    return keys;
}

// The keys that open the frame's menus.
inline QStringList menuBarKeys()
{
    QMenuBar bar;
    corvalle::buildMenus(&bar, {});
    QStringList keys;
    for (const QAction* menu : bar.actions())
        if (const QString key = keyOf(menu->text()); !key.isEmpty())
            keys << key;
    return keys;
}

// The keys of `keys` held more than once, or also by the menu bar when `besideMenuBar`.
inline QStringList clashes(const QStringList& keys, bool besideMenuBar)
{
    QStringList taken = besideMenuBar ? menuBarKeys() : QStringList();
    QStringList clashing;
    for (const QString& key : keys) {
        if (taken.contains(key) && !clashing.contains(key))
            clashing << key;
        taken << key;
    }
    return clashing;
}

} // namespace access_keys
