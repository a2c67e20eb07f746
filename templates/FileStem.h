#pragma once

#include <QString>

namespace jianjie::templates {

// Whether a name the user typed (a template or paper name) can serve as the stem of a file
// in one folder. Names are used verbatim in paths, so a separator or ".." would reach
// another folder.
class FileStem
{
public:
    // Not empty, not "." or "..", no control characters and none of \ / : * ? " < > |.
    static bool isValid(const QString &name);
};

} // namespace jianjie::templates
