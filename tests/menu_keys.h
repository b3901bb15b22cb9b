// SPDX-License-Identifier: MIT
// Chooses an item of an open pop-up as a user does from the keyboard: Down until the
// item is the active one, then Return. (Qt 6.8's pop-up takes no synthetic click on an
// item, Qt 6.4's takes both; keys work the same on each.)
#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <QTest>

// False when the pop-up has no such item or Down never makes it the active one.
inline bool ChooseByKeys(QMenu* menu, const QString& itemCaption)
{
    QAction* wanted = nullptr;
    for (QAction* item : menu->actions())
        if (item->text() == itemCaption)
            wanted = item;
    if (!wanted)
        return false;
    for (qsizetype presses = 0; menu->activeAction() != wanted && presses <= menu->actions().size(); ++presses)
        QTest::keyClick(menu, Qt::Key_Down);
    if (menu->activeAction() != wanted)
        return false;
    QTest::keyClick(menu, Qt::Key_Return);
    return true;
}
