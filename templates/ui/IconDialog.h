#pragma once

#include "SideDialog.h"

class QCheckBox;
class QLineEdit;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::templates {
class TemplateRecord;
}

namespace jianjie::templates::ui {

class IconImage;

// "图表调整": the icon's picture file, size, position and visibility, each shown on the icon at
// once. "返回" makes the picture path the one every template's icon loads.
class IconDialog : public SideDialog
{
    Q_OBJECT

public:
    static constexpr int MinSide = 10;
    // Description as the windows have always shown it; the patterns let all three kinds show.
    static inline const QString pictureFilter = QStringLiteral("图形文件(*.jpg,*.bmp,*.ico)|*.jpg;*.bmp;*.ico");

    IconDialog(data::DataModule &module, TemplateRecord &record, IconImage &icon, QWidget *parent = nullptr);

private:
    void choosePicture();
    void visibilityClicked();
    void leave();

    data::DataModule &m_module;
    TemplateRecord &m_record;
    IconImage &m_icon;
    QLineEdit *pictureEdit = nullptr;
    QCheckBox *visibleBox = nullptr;
};

} // namespace jianjie::templates::ui
