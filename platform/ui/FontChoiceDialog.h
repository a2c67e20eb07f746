#pragma once

#include "CentredDialog.h"
#include "FontChoice.h"

class QComboBox;
class QFontDialog;

namespace jianjie::platform {

// The font dialog "字体": face, style, size and effects, plus the text colour picked from
// the sixteen standard colours (a colour outside them is kept as an extra entry).
class FontChoiceDialog : public CentredDialog
{
    Q_OBJECT

public:
    explicit FontChoiceDialog(const FontChoice &initial, QWidget *parent = nullptr);

    FontChoice choice() const;

private:
    QFontDialog *m_fonts;
    QComboBox *m_colors;
};

} // namespace jianjie::platform
