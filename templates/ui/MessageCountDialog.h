#pragma once

#include "SideDialog.h"

class QSpinBox;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::templates {
class TemplateDocument;
}

namespace jianjie::templates::ui {

// "留言数量设置": the number of message boxes of the open template. Each arrow click stores the
// count; "保存" stores the typed count and writes the template file.
class MessageCountDialog : public SideDialog
{
    Q_OBJECT

public:
    static inline const QString countNotNumber = QStringLiteral("留言数量应该填写数字!");

    MessageCountDialog(data::DataModule &module, TemplateDocument &document, QWidget *parent = nullptr);

private:
    void countChanged();
    void save();

    data::DataModule &m_module;
    TemplateDocument &m_document;
    QSpinBox *countBox = nullptr;
};

} // namespace jianjie::templates::ui
