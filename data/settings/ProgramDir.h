#pragma once

#include <QString>

namespace jianjie::settings {

// The program folder and the paths of the files below it. Paths may be written with "\" or
// "/"; each part is matched against the disk without regard to letter case, so "set\PaperList"
// finds "set/paperList". Set the root once at start, before other threads read it.
class ProgramDir
{
public:
    // The folder of the executable, or the folder set by setRoot().
    static QString root();
    // An empty folder goes back to the folder of the executable.
    static void setRoot(const QString &folder);

    // relative: e.g. "ServerNameList.Cfg", "set\\khzlFieldList.dat".
    static QString path(const QString &relative);
    // folder + name, e.g. ("set", table + "DBGrid1.dat").
    static QString path(const QString &folder, const QString &name);

    // Creates a folder below the program folder (and its parents) when missing.
    [[nodiscard]] static bool ensureFolder(const QString &folder, QString *error = nullptr);
};

} // namespace jianjie::settings
