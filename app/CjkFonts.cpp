#include "CjkFonts.h"

#include <QFont>
#include <QGuiApplication>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace jianjie::app {

void CjkFonts::install()
{
    // A Song face first, as 宋体 is one; the others for systems that lack it.
    const QStringList substitutes{u"Noto Serif CJK SC"_s, u"Noto Sans CJK SC"_s, u"WenQuanYi Zen Hei"_s,
                                  u"WenQuanYi Micro Hei"_s};
    QFont::insertSubstitutions(u"宋体"_s, substitutes);
    QFont::insertSubstitutions(u"SimSun"_s, substitutes);

    // A window that sets no font of its own (a dialog, a drop-down list, a tip) would take the
    // system's sans face, whose letters and digits differ from the CJK face's beside them.
    QFont font = QGuiApplication::font();
    font.setFamilies({u"宋体"_s});
    QGuiApplication::setFont(font);
}

} // namespace jianjie::app
