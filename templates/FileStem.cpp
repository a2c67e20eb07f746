/*
 * Rejects a name that cannot be a single file stem: empty, "." or "..", any control character
 * below 0x20, or any of the nine reserved path characters.
 */
#include "FileStem.h"

namespace jianjie::templates {

bool FileStem::isValid(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

} // namespace jianjie::templates
