/*
 * Combines an embedded QFontDialog panel with a colour combo box in one modal window. The
 * constructor loads the initial FontChoice into both, and choice() reads both back after exec().
 * Colours come from a fixed table of sixteen, each shown with a swatch and storing its QColor as
 * item data.
 */
#include "FontChoiceDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::platform {

namespace {

struct NamedColor {
    const char16_t *name;
    QRgb rgb;
};

constexpr NamedColor standardColors[] = {
    {u"黑色", qRgb(0, 0, 0)},         {u"褐红色", qRgb(128, 0, 0)},
    {u"绿色", qRgb(0, 128, 0)},       {u"橄榄色", qRgb(128, 128, 0)},
    {u"深蓝色", qRgb(0, 0, 128)},     {u"紫色", qRgb(128, 0, 128)},
    {u"深青色", qRgb(0, 128, 128)},   {u"灰色", qRgb(128, 128, 128)},
    {u"银色", qRgb(192, 192, 192)},   {u"红色", qRgb(255, 0, 0)},
    {u"酸橙色", qRgb(0, 255, 0)},     {u"黄色", qRgb(255, 255, 0)},
    {u"蓝色", qRgb(0, 0, 255)},       {u"紫红色", qRgb(255, 0, 255)},
    {u"水绿色", qRgb(0, 255, 255)},   {u"白色", qRgb(255, 255, 255)},
};

// A 16×12 pixmap filled with the colour, used as the combo item's icon.
QIcon swatch(const QColor &color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

FontChoiceDialog::FontChoiceDialog(const FontChoice &initial, QWidget *parent)
    : CentredDialog(parent)
    , m_fonts(new QFontDialog(this))
    , m_colors(new QComboBox(this))
{
    setObjectName(u"fontChoiceDialog"_s);
    setWindowTitle(u"字体"_s);

    // The font panel is a dialog of its own, shown here as a plain child without buttons.
    m_fonts->setObjectName(u"fontPanel"_s);
    // Qt::Widget turns the dialog into a plain child, so it lays out inside this window instead of
    // opening one of its own.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fonts->setCurrentFont(initial.font);
    // If the embedded panel rejects itself, the whole window rejects too.
    connect(m_fonts, &QDialog::rejected, this, &QDialog::reject);

    m_colors->setObjectName(u"colorBox"_s);
    for (const NamedColor &named : standardColors) {
        const QColor color = QColor::fromRgb(named.rgb);
        m_colors->addItem(swatch(color), QString::fromUtf16(named.name), color);
    }
    // An invalid colour starts as black; toRgb() puts the colour in the RGB form of the table
    // entries so that findData, which compares the stored QColor values, can match one.
    const QColor initialColor = initial.color.isValid() ? initial.color.toRgb() : QColor(Qt::black);
    int index = m_colors->findData(initialColor);
    // A colour not in the table, e.g. qRgb(1, 2, 3), is appended as a 自定义 entry and selected, so
    // choice() returns it unchanged if the user picks nothing else.
    if (index < 0) {
        m_colors->addItem(swatch(initialColor), u"自定义"_s, initialColor);
        index = m_colors->count() - 1;
    }
    m_colors->setCurrentIndex(index);

    auto *colorRow = new QFormLayout;
    colorRow->addRow(u"颜色(&C):"_s, m_colors);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"okButton"_s);
    ok->setDefault(true);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole)->setObjectName(u"cancelButton"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

FontChoice FontChoiceDialog::choice() const
{
    return {m_fonts->currentFont(), m_colors->currentData().value<QColor>()};
}

} // namespace jianjie::platform
