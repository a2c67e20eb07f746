#pragma once

#include "SideDialog.h"

class QSpinBox;

namespace jianjie::data {
class TDataModule1;
}

namespace jianjie::templates {
class TemplateDocument;
}

namespace jianjie::templates::ui {

// "留言数量设置": the number of message boxes of the open template. Each arrow click stores the
// count; "保存" stores the typed count and writes the template file.
class Tliuyanw : public SideDialog
{
    Q_OBJECT

public:
    static inline const QString countNotNumber = QStringLiteral("留言数量应该填写数字!");

    Tliuyanw(data::TDataModule1 &module, TemplateDocument &document, QWidget *parent = nullptr);

private:
    void UpDown_ShuLiangClick();
    void Button_BaoCunClick();

    data::TDataModule1 &m_module;
    TemplateDocument &m_document;
    QSpinBox *UpDown_ShuLiang = nullptr;
};

} // namespace jianjie::templates::ui
