#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace jianjie::app {

// The main menu's items that only a group with a certain right sees.
class MenuRights
{
public:
    struct Rule {
        QString item;   // object name of the menu item
        QString right;  // the true/false field of the user's rights row
    };

    static const QList<Rule> &rules();

    // Item → shown, for every item a rule governs; `hasRight` answers for the user's group.
    static QHash<QString, bool> visibility(const std::function<bool(const QString &)> &hasRight);
};

} // namespace jianjie::app
