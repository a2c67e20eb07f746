#pragma once

#include "SideDialog.h"

class QLineEdit;

namespace jianjie::data {
class TDataModule1;
}

namespace jianjie::templates {
class TemplateDocument;
}

namespace jianjie::templates::ui {

class LiuYanMemo;

// "留言内容调整" for one message box: its font through the font dialog, its size and a
// one-pixel nudge, all shown on the box at once; "保存" takes the box into the record and
// writes the template file.
class Tsetliuyan : public SideDialog
{
    Q_OBJECT

public:
    static inline const QString notAnInteger = QStringLiteral("'%1' 不是有效的整数值");

    Tsetliuyan(data::TDataModule1 &module, TemplateDocument &document, LiuYanMemo &memo, QWidget *parent = nullptr);

private:
    void Button_ZiTiClick();
    void Button_BaoCunClick();

    data::TDataModule1 &m_module;
    TemplateDocument &m_document;
    LiuYanMemo &m_memo;
    QLineEdit *Edit_ZiTi = nullptr;
    QLineEdit *Edit_ChiCun = nullptr;
};

} // namespace jianjie::templates::ui
