#pragma once

#include "SideDialog.h"

class QLineEdit;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::templates {
class TemplateDocument;
}

namespace jianjie::templates::ui {

class MessageMemo;

// "留言内容调整" for one message box: its font through the font dialog, its size and a
// one-pixel nudge, all shown on the box at once; "保存" takes the box into the record and
// writes the template file.
class MessageBoxDialog : public SideDialog
{
    Q_OBJECT

public:
    static inline const QString notAnInteger = QStringLiteral("'%1' 不是有效的整数值");

    MessageBoxDialog(data::DataModule &module, TemplateDocument &document, MessageMemo &memo, QWidget *parent = nullptr);

private:
    void chooseFont();
    void save();

    data::DataModule &m_module;
    TemplateDocument &m_document;
    MessageMemo &m_memo;
    QLineEdit *fontEdit = nullptr;
    QLineEdit *sizeEdit = nullptr;
};

} // namespace jianjie::templates::ui
