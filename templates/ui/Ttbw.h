#pragma once

#include "SideDialog.h"

class QCheckBox;
class QLineEdit;

namespace jianjie::data {
class TDataModule1;
}

namespace jianjie::templates {
class TDanJuCanShu;
}

namespace jianjie::templates::ui {

class TuBiaoImage;

// "图表调整": the icon's picture file, size, position and visibility, each shown on the icon at
// once. "返回" makes the picture path the one every template's icon loads.
class Ttbw : public SideDialog
{
    Q_OBJECT

public:
    static constexpr int MinSide = 10;
    // Description as the windows have always shown it; the patterns let all three kinds show.
    static inline const QString pictureFilter = QStringLiteral("图形文件(*.jpg,*.bmp,*.ico)|*.jpg;*.bmp;*.ico");

    Ttbw(data::TDataModule1 &module, TDanJuCanShu &record, TuBiaoImage &icon, QWidget *parent = nullptr);

private:
    void SpeedButton_ChaZhaoClick();
    void CheckBox_ShiYongClick();
    void Button_FanHuiClick();

    data::TDataModule1 &m_module;
    TDanJuCanShu &m_record;
    TuBiaoImage &m_icon;
    QLineEdit *Edit_TuBiaoName = nullptr;
    QCheckBox *CheckBox_ShiYong = nullptr;
};

} // namespace jianjie::templates::ui
